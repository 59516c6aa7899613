/*
 * Empties a truck's load onto a moving belt and gives the items back to the pool at its end.
 * SetData hands over the holder; Update takes its last child at intervals, has Fly carry it to one
 * of two slots and moves the carrying node along. A set products means work is under way, and it
 * is dropped once holder and belt are empty. ClearData breaks this off at once.
 */
#include "view/FactoryElectric.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "shell/ObjectPool.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

FactoryElectric::FactoryElectric(platform::SceneObject* go)
    : ItemGO(go), Trans(go ? go->transform() : nullptr) {
    startPos = view::ChildAt(Trans, {0});
    targetPos = view::ChildAt(Trans, {1});
    batteryPack = Need(Trans, nodes::factory_electric::Pack);
    if (batteryPack)
        for (platform::Transform* c : batteryPack->children())
            if (c->gameObject()->name().find("battery") != std::string::npos)
                batteryList.push_back(c);
    parent = Need(Trans, nodes::factory_electric::Parent);
    parent2 = Need(Trans, nodes::factory_electric::Parent2);
    roadAnim =
        view::Get<platform::Animator>(view::ChildAt(Trans ? Trans->parent() : nullptr, {1, 1}));
}

void FactoryElectric::SetData(platform::Transform* load) {
    products = load;
    if (parent) parent->SetLocalPosition(glm::vec3(0.f));
    batteryCount = load ? load->childCount() : 0;
    // An empty load has nothing to unload: the conveyor lets go of the truck's bed at once
    // instead of emptying it during the truck's next trip.
    isFly = batteryCount > 0;
}

int FactoryElectric::CarriedCount() const {
    return parent ? parent->childCount() : 0;
}

void FactoryElectric::Update() {
    if (!products || !parent) return;
    if (products->childCount() > 0) {
        if (timer > 0.f) {
            timer -= platform::Time::deltaTime();
        } else {
            platform::Transform* item = products->GetChild(products->childCount() - 1);
            // A tween left on the item would pull against the flight that follows.
            platform::Tweens::Kill(item->gameObject());
            item->SetParent(parent, true);
            // Alternates the two slots; index starts at 0, so the first item goes to slot 1.
            index = index == 1 ? 0 : 1;
            if (index < static_cast<int>(batteryList.size())) Fly(item, batteryList[index]);
            timer = 0.13f;
        }
    }
    if (parent->childCount() > 0) {
        if (startPos) {
            const glm::vec3 p = parent->position();
            const glm::vec3 d = startPos->position() - p;
            const float len = glm::length(d);
            const float step = moveSpeed * platform::Time::deltaTime();
            // The last step lands exactly on the point, and a length of 0 is kept out of the
            // division.
            parent->SetPosition(len <= step ? startPos->position() : p + d / len * step);
        }
        if (roadAnim) roadAnim->speed = moveSpeed;
        // Without a target point the limit is so low that items stay on the belt.
        const float limit = targetPos ? targetPos->position().x + 0.1f : -1e30f;
        // Runs backward so that a child taken out does not shift those still to be visited.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            platform::Transform* c = parent->GetChild(i);
            if (c->position().x < limit) {
                platform::Tweens::Kill(c->gameObject());
                ObjectPool::Instance().Recycle(c->gameObject(), true);
            }
        }
    }
    // The belt is also empty before the first item is taken; isFly keeps the load from being
    // dropped then.
    if (parent->childCount() == 0 && !isFly) {
        products = nullptr;
        if (roadAnim) roadAnim->speed = 1.f;
    }
}

// Two straight legs over a midpoint raised by 2: from height 1 to height 0 the top is 0.5 + 2 =
// 2.5.
void FactoryElectric::Fly(platform::Transform* item, platform::Transform* slot) {
    const glm::vec3 from = item->position();
    const glm::vec3 to = slot->position();
    const glm::vec3 path[3] = {from, from + (to - from) * 0.5f + glm::vec3(0.f, 2.f, 0.f), to};
    rotaTw = platform::Tweens::Rotate(item, slot->eulerAngles(), flyTime * 0.5f);
    flyTw = platform::Tweens::Path(item, path, flyTime, platform::PathType::Linear, 10)
                .OnComplete([this, item] {
                    // Both slots share one scale.
                    item->SetLocalScale(batteryList.front()->localScale());
                    if (products && products->childCount() == 0) isFly = false;
                });
}

void FactoryElectric::ClearData() {
    // These handles hold the latest flight; tweens of earlier items are ended in the loop below.
    rotaTw.Kill();
    flyTw.Kill();
    isFly = false;
    if (parent) {
        parent->SetLocalPosition(glm::vec3(0.f));
        while (parent->childCount() > 0) {
            platform::Transform* c = parent->GetChild(parent->childCount() - 1);
            platform::Tweens::Kill(c->gameObject());
            ObjectPool::Instance().Recycle(c->gameObject(), true);
        }
    }
    products = nullptr;
}

}  // namespace game
