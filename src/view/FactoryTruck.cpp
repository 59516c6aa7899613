/*
 * Drives a truck past boxes, loads their items and hands them on at the end of the road. Update
 * moves it until a ray meets a box with items, holds it while Fly carries them over, and at the
 * target gives packParent to the conveyor, waits and calls GetOut. Items in flight hang under
 * packParent2, landed ones under packParent. The way out ends in ClearData, and as curFactory
 * stays set, the next trip then begins by itself.
 */
#include "view/FactoryTruck.h"

#include "economy/FactoryMgr.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "shell/ObjectPool.h"
#include "view/FactoryElectric.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

FactoryTruck::FactoryTruck(platform::SceneObject* go)
    : ItemGO(go), Trans(go ? go->transform() : nullptr) {
    Car = Need(Trans, nodes::factory_truck::Car);
    packParent = Need(Trans, nodes::factory_truck::Pack);
    packParent2 = Need(Trans, nodes::factory_truck::Pack2);
    startPoint = Need(Trans, nodes::factory_truck::Start);
    targetPoint = Need(Trans, nodes::factory_truck::Target);
    turnStartPoint = Need(Trans, nodes::factory_truck::TurnStart);
    turnEndPoint = Need(Trans, nodes::factory_truck::TurnEnd);
    endPoint = Need(Trans, nodes::factory_truck::End);
    rayPoint = Need(Trans, nodes::factory_truck::Box);
    // The ray origin's children double as the places in the bed, used in their order.
    if (rayPoint) packing = rayPoint->children();
    Send::RegisterMsg(SendType::FloorUnlock,
                      BroadcastCallBack::Make<&FactoryTruck::OnFloorUnlock>(this));
}

FactoryTruck::~FactoryTruck() {
    Send::UnregisterMsg(SendType::FloorUnlock,
                        BroadcastCallBack::Make<&FactoryTruck::OnFloorUnlock>(this));
}

void FactoryTruck::OnFloorUnlock(Payload) {
    curFloor = FactoryMgr::Instance().GetUnlockFloorCount() - 1;
}

void FactoryTruck::SetData(FactoryElectric* electric) {
    curFactory = FactoryMgr::Instance().GetCurrentFactory();
    factoryElectric = electric;
    Send::RegisterMsg(SendType::FloorUnlock,
                      BroadcastCallBack::Make<&FactoryTruck::OnFloorUnlock>(this));
    Reset();
    if (ItemGO) ItemGO->SetActive(true);
}

// Puts the trip back to its start but leaves the load alone, which ClearData recycles beforehand.
// The way out is copied as world positions, so a point moved later counts from the next Reset.
void FactoryTruck::Reset() {
    packIndex = 0;
    timer = 0.3f;
    if (Car && startPoint) {
        Car->SetPosition(startPoint->position());
        Car->SetLocalEulerAngles(glm::vec3(0.f));
    }
    isEnter = false;
    isPacking = false;
    boxLeft = 0;
    arrived = false;
    leaving = false;
    arriveWait = -1.f;
    packPoint = 0;
    if (turnEndPoint) wayPath[0] = turnEndPoint->position();
    if (endPoint) wayPath[1] = endPoint->position();
}

void FactoryTruck::RecycleChildren(platform::Transform* holder) {
    if (!holder) return;
    // The loop relies on Recycle taking the child off the holder; otherwise it would not end.
    while (holder->childCount() > 0) {
        platform::Transform* c = holder->GetChild(holder->childCount() - 1);
        platform::Tweens::Kill(c->gameObject());
        ObjectPool::Instance().Recycle(c->gameObject(), true);
    }
}

// Ends a trip, after the way out or when a caller breaks it off. Items the conveyor has not taken
// by then go back to the pool, along with those in flight.
void FactoryTruck::ClearData() {
    arriveWait = -1.f;
    m_moveTW.Kill();
    if (packParent) {
        platform::Tweens::Kill(packParent->gameObject());
        // A shake killed halfway could leave the bed at an odd scale.
        packParent->SetLocalScale(glm::vec3(1.f));
    }
    RecycleChildren(packParent);
    RecycleChildren(packParent2);
    Reset();
    Send::UnregisterMsg(SendType::FloorUnlock,
                        BroadcastCallBack::Make<&FactoryTruck::OnFloorUnlock>(this));
}

int FactoryTruck::LoadCount() const {
    return packParent ? packParent->childCount() : 0;
}

int FactoryTruck::FlyingCount() const {
    return packParent2 ? packParent2->childCount() : 0;
}

const char* FactoryTruck::StateName() const {
    if (!curFactory) return "idle";
    // Tested before arrived, which stays set during the way out.
    if (leaving) return "leaving";
    if (arrived) return "unloading";
    if (isEnter) return "picking";
    return "driving";
}

void FactoryTruck::Update() {
    if (!curFactory || !Car || !targetPoint) return;
    if (arrived) {
        // The wait at the end of the road, then off it goes.
        if (arriveWait >= 0.f) {
            arriveWait -= platform::Time::deltaTime();
            if (arriveWait < 0.f) {
                arriveWait = -1.f;
                if (glm::distance(Car->position(), targetPoint->position()) <= 0.2f) GetOut();
            }
        }
        return;
    }
    if (glm::distance(Car->position(), targetPoint->position()) <= 0.1f) {
        arrived = true;
        const int n = LoadCount();
        if (factoryElectric) factoryElectric->SetData(packParent);
        // The wait grows with the load: 50 items give 1 + 7 = 8 s.
        arriveWait = 1.f + 0.14f * static_cast<float>(n);
    }
    platform::RaycastHit hit;
    const bool any = rayPoint && platform::Physics::Raycast(rayPoint->position(),
                                                            glm::vec3(-1.f, 0.f, 0.f), hit, 1.f);
    // isPacking marks a box already dealt with. The ray still hits it while the truck pulls away,
    // and without the flag newly packed items would stop the truck again.
    if (any && hit.collider->gameObject()->CompareTag(BOX_TAG) && !isPacking) {
        productParent = view::ChildAt(hit.collider->transform()->parent(), {2});
        if (productParent && productParent->childCount() > 0) {
            // Counted once, on stopping. An empty box does not get this far, so the truck drives
            // past it.
            if (!isEnter) boxLeft = productParent->childCount();
            isEnter = true;
            if (timer > 0.f) {
                timer -= platform::Time::deltaTime();
            } else if (boxLeft > 0) {
                --boxLeft;
                platform::Transform* item =
                    productParent->GetChild(productParent->childCount() - 1);
                item->SetParent(packParent2, true);
                if (packIndex < static_cast<int>(packing.size()))
                    Fly(item, packing[packIndex], curFloor);
                // Stays at 149 once the places are used up, so further items head for the last
                // one.
                if (packIndex < MAX_LOAD - 1) ++packIndex;
                isBoost = FactoryMgr::Instance().BoostOpen;
                timer = isBoost ? 0.1f : 0.2f;
            }
        }
    }
    // With nothing in the ray the box is behind, and the next one may be picked.
    if (!any && isPacking) {
        isEnter = false;
        isPacking = false;
        ++packPoint;
    }
    if (!isEnter) {
        const glm::vec3 p = Car->position();
        const glm::vec3 to = targetPoint->position();
        const glm::vec3 d = to - p;
        const float len = glm::length(d);
        const float step = moveSpeed * platform::Time::deltaTime();
        Car->SetPosition(len <= step ? to : p + d / len * step);
    }
}

// A flight outlasts the usual pause before the next item, 0.7 s against 0.2 s or boosted 0.2 s
// against 0.1 s. So packParent2 normally runs empty after the last item has landed, and that ends
// the stop.
void FactoryTruck::Fly(platform::Transform* item, platform::Transform* slot, int /*curFloor*/) {
    flyTime = isBoost ? 0.2f : 0.7f;
    const glm::vec3 from = item->position();
    const glm::vec3 to = slot->position();
    const glm::vec3 path[2] = {from + (to - from) * 0.5f + glm::vec3(0.f, 2.f, 0.f), to};
    platform::Tweens::Rotate(item, slot->eulerAngles(), flyTime * 0.5f);
    platform::Tweens::Path(item, path, flyTime, platform::PathType::CatmullRom, 10)
        .SetEase(platform::Ease::Linear)
        .OnComplete([this, item] {
            item->SetParent(packParent, true);
            item->SetLocalScale(productScale);
            // The landed item is already counted, so the 151st is the first to be sent back.
            if (packParent->childCount() > MAX_LOAD) {
                platform::Tweens::ShakeScale(packParent, 0.1f, glm::vec3(0.05f), 10, 90.f);
                platform::Tweens::Kill(item->gameObject());
                ObjectPool::Instance().Recycle(item->gameObject(), true);
            }
            if (packParent2->childCount() == 0) {
                isPacking = true;
                isEnter = false;
            }
        });
}

// Two legs: 1 s straight to the turn, then 3 s along wayPath. The handle is set anew for the
// second, so ClearData can stop whichever leg is running.
void FactoryTruck::GetOut() {
    if (!Car || !turnStartPoint) return;
    leaving = true;
    m_moveTW = platform::Tweens::Move(Car, turnStartPoint->position(), 1.f).OnComplete([this] {
        m_moveTW = platform::Tweens::Path(Car, wayPath, 3.f, platform::PathType::CatmullRom, 10)
                       .SetLookAhead()
                       .OnComplete([this] { ClearData(); });
    });
}

}  // namespace game
