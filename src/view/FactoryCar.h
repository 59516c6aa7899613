/*
 * Declares the cycle of a charging car: Parking and ParkIn bring it in, ChargeElectric fills its
 * gauge, ParkingLotOut and DriveOff take it away. Update is the entry per frame, and tweens link
 * the legs. The object registers handlers bound to its own address, so it cannot be copied. Index
 * bases differ: carIn, UI, imgElectric and chargeTimer use 1 to 3 for the bays, park and the paths
 * 0 to 2.
 */
#pragma once

#include <glm/glm.hpp>
#include <iterator>
#include <random>

#include "platform/tween/Tween.h"
#include "shell/Send.h"
#include "view/CarLayout.h"

namespace platform {
class Animator;
class Image;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

// Cars that come to the charging bays in front of the factory, fill their gauges and leave
// when the player collects.
class FactoryCar {
public:
    // The order must follow kCarNames; the assert below compares the counts, not the names.
    enum class Car : int32_t {
        Car1 = 0,
        Car2,
        Car3,
        Car4,
        Car5,
        Car6,
        Car7,
        Car8,
        CarSkin1,
        CarSkin2,
        CarSkin3,
        CarSkin8,
        CarSkin9
    };
    static constexpr int CAR_COUNT = static_cast<int>(std::size(car_layout::kCarNames));
    static_assert(static_cast<int>(Car::CarSkin9) + 1 == CAR_COUNT, "a car name per Car");
    static_assert(std::size(car_layout::kBayX) == 3, "three charging bays");
    static const char* CarName(int index);

    explicit FactoryCar(platform::SceneObject* go);
    ~FactoryCar();
    FactoryCar(const FactoryCar&) = delete;
    FactoryCar& operator=(const FactoryCar&) = delete;

    void RefreshPoint();
    void Update();
    void FaceGauges();
    void LoadingCar();
    void Parking(int bay, platform::SceneObject* car, platform::Transform* ui,
                 platform::Image* gauge);
    void Parking1(platform::SceneObject* c, platform::Transform* u, platform::Image* g) {
        Parking(1, c, u, g);
    }
    void Parking2(platform::SceneObject* c, platform::Transform* u, platform::Image* g) {
        Parking(2, c, u, g);
    }
    void Parking3(platform::SceneObject* c, platform::Transform* u, platform::Image* g) {
        Parking(3, c, u, g);
    }
    void ChargeElectric();
    static void ChangeColor(platform::Image* img);
    void ParkingLotOut();
    void SetData();
    void ClearData() {}
    void ClearMsg();
    void Subscribe();
    // Usable bays for curFloor (unlocked floors - 1): 1, then 2 from 2, 3 from 5.
    static int BayCount(int curFloor) { return curFloor >= 5 ? 3 : curFloor >= 2 ? 2 : 1; }
    int BayCount() const { return BayCount(curFloor); }

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::TweenHandle moveTW;
    platform::Transform* startPoint = nullptr;
    platform::Transform* waitPoint = nullptr;
    platform::Transform* targetPoint[3]{};
    platform::Transform* endPoint = nullptr;
    platform::SceneObject* Roadblock[2]{};
    // Slot 0 is the car that drives past when the open bays are taken.
    platform::SceneObject* carIn[4]{};
    platform::Animator* chargeAnim[3]{};
    platform::Transform* chargeFx[3]{};
    glm::vec3 inWayPath[3][2]{};
    glm::vec3 outWayPath[3][2]{};
    platform::Transform* cars = nullptr;
    // [b][0] is set from the start of the approach until the car is gone, [b][1] while it stands
    // and charges.
    bool park[3][2]{};
    // True while a car drives, which keeps a second one from starting.
    bool waitIn = false;
    // [0] is the charging period in seconds, the rest are countdowns.
    float chargeTimer[4]{1.f, 1.f, 1.f, 1.f};
    platform::Transform* UI[4]{};
    platform::Image* imgElectric[4]{};
    std::mt19937 random;
    int curFloor = 0;
    // Seconds until a new car may start; it keeps falling below 0.
    float carTime = 0.f;
    // Set while full cars leave; new ones are held back.
    bool isParkLot = false;

private:
    void RefreshFloorCount(Payload);
    void ParkLot(Payload);
    void RefreshNextID(Payload) { RefreshPoint(); }
    void RefreshPreID(Payload) { RefreshPoint(); }
    void RefreshBarriers();
    float RandomRange(float lo, float hi);
    void SetChargeSpeed(int bay, float v);
    void ParkIn(int bay);
    void DriveOff(int bay);
};

}  // namespace game
