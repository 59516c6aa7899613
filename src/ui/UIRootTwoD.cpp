/*
 * Builds the interface root and puts windows on its layers. `Ensure` returns the current root or
 * makes one with four full-size layers; `Awake` then records it as the shared instance and keeps
 * it across scene loads. `CanvasFor` maps a window type to its layer, and `SortWindow` uses that
 * to move a window there.
 */
#include "ui/UIRootTwoD.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {
// Anchors from (0,0) to (1,1) with a zero size delta stretch the layer over its whole parent, so
// it follows any change of the root's size.
platform::Transform* MakeLayer(platform::SceneObject* root, const char* name) {
    platform::Scene* scene = root->scene();
    platform::SceneObject* o = scene->CreateObject(name, root->transform());
    o->SetLayer(5);
    auto& rt = platform::RectTransform::Ensure(*o);
    rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt.SetSizeDelta({0.f, 0.f});
    return o->transform();
}
}  // namespace

UIRootTwoD& UIRootTwoD::Ensure() {
    if (s_instance) return *s_instance;
    platform::Scene* scene = platform::Scene::Active();
    platform::SceneObject* root = scene->CreateObject("UIRoot2D");
    root->SetLayer(5);
    // The root is switched on only after the four layer pointers are set, so activation meets a
    // complete root.
    root->SetActive(false);
    root->AddComponent<platform::Canvas>();
    auto* r = root->AddComponent<UIRootTwoD>();
    r->normalCanvas = MakeLayer(root, "NormalCanvas");
    r->modalCanvas = MakeLayer(root, "ModalCanvas");
    r->tipCanvas = MakeLayer(root, "TipCanvas");
    r->systemCanvas = MakeLayer(root, "SystemCanvas");
    root->SetActive(true);
    return *r;
}

void UIRootTwoD::Awake() {
    // A second root removes its whole object and leaves the first one registered.
    if (s_instance && s_instance != this) {
        gameObject()->scene()->Destroy(gameObject());
        platform::Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    s_instance = this;
    gameObject()->SetDontDestroyOnLoad(true);
}

void UIRootTwoD::OnDestroy() {
    // The check keeps a duplicate's destruction from clearing the pointer to the root still in
    // use.
    if (s_instance == this) s_instance = nullptr;
}

platform::Transform* UIRootTwoD::CanvasFor(WindowType type) const {
    switch (type) {
        case WindowType::Normal:
            return normalCanvas;
        case WindowType::Modal:
            return modalCanvas;
        case WindowType::Tips:
            return tipCanvas;
        case WindowType::System:
            return systemCanvas;
    }
    // Reached only by a value outside the four named types.
    return normalCanvas;
}

void UIRootTwoD::SortWindow(platform::Transform* winTransform, WindowType winType) {
    if (winTransform) winTransform->SetParent(CanvasFor(winType), false);
}

}  // namespace game
