/*
 * Moves one pooled coin in two legs: Spawn throws it to a random point around its start, then
 * Collect flies it to the target and recycles it. SetData comes first for a reused coin, since it
 * clears canCollect and activates the object again.
 */
#include "ui/FxCoinProxy.h"

#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "shell/ObjectPool.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/WindowNodes.h"

namespace game {

void FxCoinProxy::SetData(std::string_view icon) {
    imgCoin = Need(gameObject(), nodes::fx_coin::Icon);
    if (imgCoin && imgCoin->spriteName() != icon) Util::SetSprite(imgCoin, icon, "UI");
    canCollect = false;
    gameObject()->SetActive(true);
}

void FxCoinProxy::Spawn(glm::vec3 start, glm::vec3 target, float radius, float size) {
    spawnPos = start;
    targetPos = target;
    platform::Transform* t = transform();
    t->SetPosition(start);
    t->SetLocalScale(glm::vec3(size));
    const int angle = platform::Random::Range(0, 361);
    flyPos = ToolMgr::GetRotPos({start.x, start.y + radius, start.z}, start,
                                static_cast<float>(angle), false);
    tweener.Kill();
    // Half a second per unit of distance: a throw of 2 units takes 1 s.
    tweener =
        platform::Tweens::Move(t, flyPos, glm::distance(start, flyPos) * 0.5f).OnComplete([this] {
            canCollect = true;
            Collect();
        });
}

// canCollect is cleared at once, so a second call can't restart the flight.
void FxCoinProxy::Collect() {
    if (!canCollect) return;
    canCollect = false;
    tweener.Kill();
    // Constant speed at any distance: 10 units at speed 5 take 2 s.
    const float time = glm::distance(transform()->position(), targetPos) / speed;
    tweener = platform::Tweens::Move(transform(), targetPos, time).OnComplete([this] {
        ObjectPool::Instance().Recycle(gameObject(), false);
    });
}

}  // namespace game
