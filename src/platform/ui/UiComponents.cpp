#include "platform/ui/UiComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

void RegisterUiComponents(ComponentRegistry& r) {
    r.Register("RectTransform", [](SceneObject& o, const nlohmann::json& j) -> Component* {
        RectTransform& rt = RectTransform::Ensure(o);
        rt.ReadFields(j);
        return &rt;
    });
    r.Register<Canvas>("Canvas");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<LinearLayoutGroup>("LinearLayoutGroup");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<RecyclingList>("RecyclingList");
    r.Register<Animator>("Animator");
}

}  // namespace platform
