#pragma once

#include <vector>

#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

// The battery conveyor at the end of the truck road: takes the truck's load item by item and
// carries it away on its belt.
class FactoryElectric {
public:
    explicit FactoryElectric(platform::SceneObject* go);

    void SetData(platform::Transform* load);
    void ClearData();
    void Update();
    void Fly(platform::Transform* product, platform::Transform* target);
    int CarriedCount() const;

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::Transform* startPos = nullptr;
    platform::Transform* targetPos = nullptr;
    platform::Transform* batteryPack = nullptr;
    std::vector<platform::Transform*> batteryList;
    int batteryCount = 0;
    platform::Transform* products = nullptr;
    float timer = 0.f;
    platform::Transform* parent = nullptr;
    platform::Transform* parent2 = nullptr;
    int index = 0;
    bool isFly = false;
    platform::Animator* roadAnim = nullptr;
    float moveSpeed = 1.5f;
    float flyTime = 0.4f;
    platform::TweenHandle rotaTw;
    platform::TweenHandle flyTw;
};

}  // namespace game
