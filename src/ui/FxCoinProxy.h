#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace platform {
class Image;
}

namespace game {

// One coin of a burst: springs out around its start, then flies to the currency bar and goes
// back to the pool. A finger passing over it sends it on at once.
class FxCoinProxy : public platform::Component, public platform::PointerHandler {
public:
    platform::Image* imgCoin = nullptr;
    glm::vec3 spawnPos{0.f}, flyPos{0.f}, targetPos{0.f};
    platform::TweenHandle tweener;
    bool canCollect = false;
    float speed = 5.f;

    void SetData(std::string_view icon);
    void Spawn(glm::vec3 start, glm::vec3 target, float radius, float size);
    void Collect();

    unsigned handledKinds() const override { return Enter; }
    void OnPointerEnter(const platform::PointerEvent&) override { Collect(); }
};

}  // namespace game
