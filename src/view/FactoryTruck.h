#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/tween/Tween.h"
#include "shell/Send.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class FactoryInfo;
class FactoryElectric;

// The truck under the floors: drives past the floor boxes, flies their packed items into its
// bed, hands the load to the battery conveyor at the end of the road, leaves and comes back.
class FactoryTruck {
public:
    static constexpr glm::vec3 productScale{1.66f, 1.66f, 1.66f};
    static constexpr int MAX_LOAD = 150;
    static constexpr std::string_view BOX_TAG = "batteryPack";

    explicit FactoryTruck(platform::SceneObject* go);
    ~FactoryTruck();
    FactoryTruck(const FactoryTruck&) = delete;
    FactoryTruck& operator=(const FactoryTruck&) = delete;

    void SetData(FactoryElectric* electric);
    void ClearData();
    void Update();
    void Fly(platform::Transform* product, platform::Transform* target, int curFloor);
    void GetOut();

    // Where the trip stands, for the scene dump: "driving", "picking", "unloading", "leaving".
    const char* StateName() const;
    int LoadCount() const;
    int FlyingCount() const;

    FactoryInfo* curFactory = nullptr;
    FactoryElectric* factoryElectric = nullptr;
    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::Transform* Car = nullptr;
    platform::Transform* packParent = nullptr;
    platform::Transform* packParent2 = nullptr;
    platform::Transform* startPoint = nullptr;
    platform::Transform* targetPoint = nullptr;
    platform::Transform* turnStartPoint = nullptr;
    platform::Transform* turnEndPoint = nullptr;
    platform::Transform* endPoint = nullptr;
    glm::vec3 wayPath[2]{};
    platform::Transform* rayPoint = nullptr;
    std::vector<platform::Transform*> packing;
    int packPoint = 0;
    int packCount = 0;
    float moveSpeed = 3.f;
    bool isEnter = false;
    bool isPacking = false;
    bool arrived = false;
    int packIndex = 0;
    // Items still to take from the box the truck stands at: those it found on stopping. What the
    // floor packs meanwhile waits for the next trip, so a floor packing faster than a flight
    // lasts cannot hold the truck at its box.
    int boxLeft = 0;
    platform::Transform* productParent = nullptr;
    int curFloor = 0;
    float timer = 0.3f;
    float flyTime = 0.f;
    bool isBoost = false;
    // The arrival wait (1 + 0.14 per item seconds); below 0 when none runs.
    float arriveWait = -1.f;
    bool leaving = false;

private:
    void Reset();
    void RecycleChildren(platform::Transform* holder);
    void OnFloorUnlock(Payload);
    platform::TweenHandle m_moveTW;
};

}  // namespace game
