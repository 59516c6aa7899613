#pragma once

#include "platform/scene/Component.h"
#include "ui/WindowTypes.h"

namespace platform {
class Transform;
}

namespace game {

// The root of the interface: one screen canvas holding the four window layers in drawing
// order (normal, modal, tips, system).
class UIRootTwoD : public platform::Component {
public:
    UIRootTwoD() { SetWantsUpdate(false); }
    static UIRootTwoD* Instance() { return s_instance; }
    // The root of the active scene, made (with its four layers) when there is none.
    static UIRootTwoD& Ensure();

    platform::Transform* normalCanvas = nullptr;
    platform::Transform* modalCanvas = nullptr;
    platform::Transform* tipCanvas = nullptr;
    platform::Transform* systemCanvas = nullptr;

    platform::Transform* CanvasFor(WindowType type) const;
    void SortWindow(platform::Transform* winTransform, WindowType winType);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline UIRootTwoD* s_instance = nullptr;
};

}  // namespace game
