#pragma once

#include "ui/WindowTypes.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

// A pooled dimming mask placed directly beneath an open window.
class MaskItemView {
public:
    explicit MaskItemView(platform::SceneObject* itemGO) : ItemGO(itemGO) {}
    void SetData(platform::Transform* winTR);
    void ClearData();

    platform::SceneObject* ItemGO = nullptr;
    UIMaskState State = UIMaskState::None;
};

}  // namespace game
