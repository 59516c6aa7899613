/*
 * Sends pooled cars to as many as three charging bays, fills their gauges there and lets the full
 * ones leave after a ParkLotOut message. Update handles departures, then one arrival, then
 * charging. The flag waitIn ties these together: the start of a drive sets it and the end clears
 * it, so one car moves at a time. The drives are chains of tweens whose callbacks find the car
 * again through its slot in carIn.
 */
#include "view/FactoryCar.h"

#include <algorithm>

#include "economy/FactoryMgr.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "shell/ObjectPool.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

namespace {
using car_layout::kBayX;
using car_layout::kCarNames;
const platform::Color kRed{0.91f, 0.27f, 0.24f, 1.f};
const platform::Color kYellow{1.f, 0.84f, 0.2f, 1.f};
const platform::Color kGreen{0.36f, 0.77f, 0.36f, 1.f};
// Approach and leave times, per bay.
constexpr float kApproachTime[3] = {1.f, 1.5f, 2.f};
// Bay 3 has the longest way in and the shortest way out, 2 s and 1 s; bay 1 has the reverse.
constexpr float kLeaveTime[3] = {2.f, 1.5f, 1.f};
}  // namespace

// An index outside 0 to CAR_COUNT - 1 gives the first name instead of reading past the table.
const char* FactoryCar::CarName(int index) {
    return index >= 0 && index < CAR_COUNT ? kCarNames[index] : "Car1";
}

FactoryCar::FactoryCar(platform::SceneObject* go)
    : ItemGO(go),
      Trans(go ? go->transform() : nullptr),
      random(static_cast<unsigned>(platform::Random::LookRange(0, 0x7fffffff))) {
    startPoint = Need(Trans, nodes::factory_car::Start);
    waitPoint = Need(Trans, nodes::factory_car::Wait);
    targetPoint[0] = Need(Trans, nodes::factory_car::Target1);
    targetPoint[1] = Need(Trans, nodes::factory_car::Target2);
    targetPoint[2] = Need(Trans, nodes::factory_car::Target3);
    endPoint = Need(Trans, nodes::factory_car::End);
    Roadblock[0] = Need(Trans, nodes::factory_car::Roadblock2);
    Roadblock[1] = Need(Trans, nodes::factory_car::Roadblock3);
    for (int i = 0; i < 3; ++i) {
        platform::Transform* charger = view::ChildAt(Need(Trans, nodes::factory_car::Chargers), {i, 0});
        chargeAnim[i] = view::Get<platform::Animator>(charger);
        chargeFx[i] = view::ChildAt(charger, {2});
    }
    cars = Need(Trans, nodes::factory_car::Cars);
    // Bound for the object's lifetime: ClearMsg leaves this message alone, so the destructor
    // removes it separately.
    Send::RegisterMsg(SendType::ParkLotOut, BroadcastCallBack::Make<&FactoryCar::ParkLot>(this));
    Subscribe();
}

FactoryCar::~FactoryCar() {
    ClearMsg();
    Send::UnregisterMsg(SendType::ParkLotOut, BroadcastCallBack::Make<&FactoryCar::ParkLot>(this));
}

void FactoryCar::Subscribe() {
    Send::RegisterMsg(SendType::FloorUnlock,
                      BroadcastCallBack::Make<&FactoryCar::RefreshFloorCount>(this));
    Send::RegisterMsg(SendType::NextFactory,
                      BroadcastCallBack::Make<&FactoryCar::RefreshNextID>(this));
    Send::RegisterMsg(SendType::PreFactory,
                      BroadcastCallBack::Make<&FactoryCar::RefreshPreID>(this));
}

void FactoryCar::ClearMsg() {
    Send::UnregisterMsg(SendType::FloorUnlock,
                        BroadcastCallBack::Make<&FactoryCar::RefreshFloorCount>(this));
    Send::UnregisterMsg(SendType::NextFactory,
                        BroadcastCallBack::Make<&FactoryCar::RefreshNextID>(this));
    Send::UnregisterMsg(SendType::PreFactory,
                        BroadcastCallBack::Make<&FactoryCar::RefreshPreID>(this));
}

void FactoryCar::SetData() {
    // A view shown again listens again (its barriers follow the floors it unlocks).
    Subscribe();
    // The unlocked count less one: 3 unlocked floors give 2, which opens the second bay.
    curFloor = FactoryMgr::Instance().GetUnlockFloorCount() - 1;
    RefreshBarriers();
    if (ItemGO) ItemGO->SetActive(true);
}

float FactoryCar::RandomRange(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

// Roadblock[0] closes bay 2 and Roadblock[1] bay 3, with the same limits as BayCount: at curFloor
// 4 the first is hidden and the second shown. Comparing the active state first avoids a SetActive
// that changes nothing.
void FactoryCar::RefreshBarriers() {
    if (Roadblock[0] && Roadblock[0]->activeSelf() != (curFloor < 2))
        Roadblock[0]->SetActive(curFloor < 2);
    if (Roadblock[1] && Roadblock[1]->activeSelf() != (curFloor < 5))
        Roadblock[1]->SetActive(curFloor < 5);
}

void FactoryCar::RefreshFloorCount(Payload) {
    RefreshPoint();
    curFloor = FactoryMgr::Instance().GetUnlockFloorCount() - 1;
    RefreshBarriers();
}

// Opens the leaving phase if a bay holds a full gauge; otherwise the message has no effect and is
// not remembered.
void FactoryCar::ParkLot(Payload) {
    for (int b = 1; b <= 3; ++b)
        if (imgElectric[b] && imgElectric[b]->fillAmount >= 1.f) {
            isParkLot = true;
            return;
        }
}

// Copies the scene's world positions into the paths. Copies do not follow the points, so this runs
// again on a floor unlock, on a factory switch and before a car is sent to a bay. It also restarts
// the countdown of bays that are already charging.
void FactoryCar::RefreshPoint() {
    for (float& t : chargeTimer) t = 1.f;
    if (!waitPoint) return;
    const glm::vec3 w = waitPoint->position();
    for (int b = 0; b < 3; ++b) {
        if (!targetPoint[b]) continue;
        const glm::vec3 t = targetPoint[b]->position();
        // Both paths bend through a point one unit off the wait lane in z. With the wait point at
        // x 10, bay 2 drives back out to 10 - 5.5 = 4.5.
        inWayPath[b][0] = glm::vec3(t.x - 0.2f, 0.f, w.z + 1.f);
        inWayPath[b][1] = t;
        outWayPath[b][0] = glm::vec3(t.x - 0.2f, 0.f, w.z + 1.f);
        outWayPath[b][1] = glm::vec3(w.x + kBayX[b], 0.f, w.z);
    }
}

void FactoryCar::Update() {
    ParkingLotOut();
    LoadingCar();
    ChargeElectric();
    FaceGauges();
    carTime -= platform::Time::deltaTime();
}

// A gauge is a flat card on its car: it turns with the camera, not with the car, so a car
// driving sideways or parked facing out still shows its bar and never its edge.
void FactoryCar::FaceGauges() {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    const glm::quat facing = cam->transform()->rotation();
    for (platform::Transform* ui : UI)
        if (ui && ui->gameObject()->activeInHierarchy()) ui->SetRotation(facing);
}

// Starts one car when the road is free, no leaving phase runs and the pause is over. The lowest
// free bay is filled first; with the open bays taken, the car drives past to the end point. A
// successful parking sets no pause, so free bays fill one right after the other.
void FactoryCar::LoadingCar() {
    if (waitIn || isParkLot || carTime > 0.f) return;
    // Claimed before a car is fetched; a path that starts no drive must clear it again, or no
    // further car would move.
    waitIn = true;
    curFloor = FactoryMgr::Instance().GetUnlockFloorCount() - 1;
    RefreshBarriers();
    const int kind = std::uniform_int_distribution<int>(0, CAR_COUNT - 1)(random);
    platform::SceneObject* car =
        ObjectPool::Instance().GetGO("CarSkin", CarName(kind), cars, false);
    if (!car) {
        // A missing car template: try again after the usual pause.
        waitIn = false;
        carTime = 3.f;
        return;
    }
    platform::Transform* ui = Need(car->transform(), nodes::car_skin::Gauge);
    platform::Image* gauge = Need(car->transform(), nodes::car_skin::GaugeFill);
    if (gauge) gauge->color = kRed;
    if (startPoint) car->transform()->SetPosition(startPoint->position());
    car->transform()->SetLocalEulerAngles(glm::vec3(0.f, -90.f, 0.f));
    const int bays = BayCount();
    bool full = true;
    // Closed bays do not count: at curFloor 2, two taken bays are already full.
    for (int b = 0; b < bays; ++b) full = full && park[b][0];
    if (full) {
        carIn[0] = car;
        UI[0] = ui;
        imgElectric[0] = gauge;
        if (gauge) gauge->fillAmount = RandomRange(0.1f, 0.3f);
        const glm::vec3 end = endPoint ? endPoint->position() : car->transform()->position();
        platform::Tweens::Move(car->transform(), end, 2.f)
            .SetEase(platform::Ease::Linear)
            .OnComplete([this] {
                waitIn = false;
                if (carIn[0]) ObjectPool::Instance().Recycle(carIn[0], false);
                carIn[0] = nullptr;
                carTime = RandomRange(3.f, 6.f);
            });
        return;
    }
    RefreshPoint();
    if (!park[0][0])
        Parking1(car, ui, gauge);
    else if (curFloor > 1 && !park[1][0])
        Parking2(car, ui, gauge);
    else if (curFloor > 4 && !park[2][0])
        Parking3(car, ui, gauge);
}

// First leg, to the bay's point on the wait lane. The number bay counts from 1, as carIn, UI and
// imgElectric do, while park, the paths and the times count from 0, hence b. The bay is marked
// taken before the car gets there.
void FactoryCar::Parking(int bay, platform::SceneObject* car, platform::Transform* ui,
                         platform::Image* gauge) {
    const int b = bay - 1;
    park[b][0] = true;
    carIn[bay] = car;
    UI[bay] = ui;
    imgElectric[bay] = gauge;
    if (gauge) gauge->fillAmount = RandomRange(0.1f, 0.3f);
    const glm::vec3 w = waitPoint ? waitPoint->position() : glm::vec3(0.f);
    platform::Tweens::Move(car->transform(), glm::vec3(w.x + kBayX[b], b == 0 ? 0.f : w.y, w.z),
                           kApproachTime[b])
        .OnComplete([this, bay] { ParkIn(bay); });
}

// The second leg of parking: along the bay's in-path, turning to face out of the bay.
void FactoryCar::ParkIn(int bay) {
    platform::SceneObject* car = carIn[bay];
    if (!car) return;
    // The turn starts with the path but takes 1.2 s against 1.5 s, so it is done before the car
    // stops.
    platform::Tweens::Path(car->transform(), inWayPath[bay - 1], 1.5f,
                           platform::PathType::CatmullRom, 10)
        .SetEase(platform::Ease::OutQuad)
        .OnPlay([this, bay] {
            if (carIn[bay])
                platform::Tweens::Rotate(carIn[bay]->transform(), glm::vec3(0.f, 180.f, 0.f), 1.2f)
                    .SetEase(platform::Ease::OutQuint);
            if (bay == 3) platform::Log::Info("3号位");
        })
        .OnComplete([this, bay] {
            // Frees the road and starts the charging, since ChargeElectric skips a bay until its
            // second flag is set.
            waitIn = false;
            park[bay - 1][1] = true;
        });
}

// Here bay counts from 0, unlike in Parking and DriveOff. Charging passes -1, a departure 0 to
// halt the effect.
void FactoryCar::SetChargeSpeed(int bay, float v) {
    if (auto* r = view::Get<platform::MeshRenderer>(chargeFx[bay])) {
        r->material().SetFloat("_U_Speed", v);
        r->material().SetFloat("_V_Speed", v);
    }
}

void FactoryCar::ChargeElectric() {
    for (int bay = 1; bay <= 3; ++bay) {
        if (!park[bay - 1][1]) continue;
        platform::Animator* anim = chargeAnim[bay - 1];
        if (anim && anim->currentState() != "ChargeIn") anim->Play("ChargeIn");
        chargeTimer[bay] -= platform::Time::deltaTime();
        if (chargeTimer[bay] <= 0.f) {
            SetChargeSpeed(bay - 1, -1.f);
            // A gauge holds 0 to 1.
            if (imgElectric[bay])
                imgElectric[bay]->fillAmount = std::min(1.f, imgElectric[bay]->fillAmount + 0.1f);
            // Element 0 holds the period, not a bay's countdown.
            chargeTimer[bay] = chargeTimer[0];
        }
        ChangeColor(imgElectric[bay]);
    }
}

void FactoryCar::ChangeColor(platform::Image* img) {
    if (!img) return;
    if (img->fillAmount >= 0.6f)
        img->color = kGreen;
    else if (img->fillAmount >= 0.3f)
        img->color = kYellow;
}

// Sends full cars out one at a time, lowest bay first; waitIn holds back the next until DriveOff
// has finished. A bay that is not yet full is passed over and goes on charging.
void FactoryCar::ParkingLotOut() {
    if (!isParkLot) return;
    // Nothing left to send out (a bay added during the phase stays empty): the phase ends.
    bool anyFull = false;
    for (int bay = 1; bay <= 3; ++bay)
        anyFull = anyFull ||
                  (park[bay - 1][0] && imgElectric[bay] && imgElectric[bay]->fillAmount >= 1.f);
    // While a car is still on the road, this check leaves the phase open.
    if (!anyFull && !waitIn) {
        isParkLot = false;
        return;
    }
    for (int bay = 1; bay <= 3; ++bay) {
        const int b = bay - 1;
        if (!park[b][0] || !imgElectric[bay] || imgElectric[bay]->fillAmount < 1.f || waitIn)
            continue;
        // Charging stops before the car moves, but park[b][0] stays set so that the bay is not
        // given away during the drive.
        park[b][1] = false;
        waitIn = true;
        if (chargeAnim[b]) chargeAnim[b]->Play("ChargeOut");
        SetChargeSpeed(b, 0.f);
        platform::SceneObject* car = carIn[bay];
        if (!car) return;
        moveTW = platform::Tweens::Path(car->transform(), outWayPath[b], 1.5f,
                                        platform::PathType::CatmullRom, 10)
                     .SetEase(platform::Ease::InSine)
                     .OnPlay([this, bay] {
                         if (carIn[bay])
                             platform::Tweens::Rotate(carIn[bay]->transform(),
                                                      glm::vec3(0.f, -90.f, 0.f), 1.5f)
                                 .SetEase(platform::Ease::InSine);
                         if (bay == 1 && UI[1])
                             platform::Tweens::Rotate(UI[1], glm::vec3(49.5f, -11.7f, -7.f), 1.5f)
                                 .SetEase(platform::Ease::InSine);
                     })
                     .OnComplete([this, bay] { DriveOff(bay); });
        return;
    }
}

}  // namespace game

namespace game {

// Last leg. Without an end point the car's own position is the goal, and the tween still runs so
// that its end releases the bay.
void FactoryCar::DriveOff(int bay) {
    platform::SceneObject* car = carIn[bay];
    if (!car) return;
    const int b = bay - 1;
    const glm::vec3 end = endPoint ? endPoint->position() : car->transform()->position();
    platform::Tweens::Move(car->transform(), end, kLeaveTime[b]).OnComplete([this, bay] {
        // The slots are cleared before the car is recycled, so a later ParkLot does not count the
        // old full gauge.
        platform::SceneObject* gone = carIn[bay];
        waitIn = false;
        park[bay - 1][0] = false;
        carIn[bay] = nullptr;
        imgElectric[bay] = nullptr;
        if (gone) ObjectPool::Instance().Recycle(gone, false);
        // The phase ends with the last bay that exists.
        if (bay == BayCount()) isParkLot = false;
    });
}

}  // namespace game
