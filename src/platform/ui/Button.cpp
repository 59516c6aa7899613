/*
 * Turns pointer events into a pressed flag, a click and a look. Most handlers change a flag and
 * then call ApplyLook, which acts only when the combination of flags differs from the one last
 * applied. Clicks go through Press, which runs the shared feedback and then the listeners, while a
 * file-wide pointer names the button being pressed.
 */
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

bool Button::IsInteractable() const {
    if (!m_interactable || !isActiveAndEnabled()) return false;
    const RectTransform* rt = RectTransform::Of(gameObject());
    return !rt || rt->groupInteractable();
}

Graphic* Button::targetGraphic() const {
    return gameObject()->GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEvent&) {
    m_pressed = false;
    ApplyLook();
}

void Button::OnPointerExit(const PointerEvent&) {
    if (!m_pressed) return;
    m_pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

namespace {
std::function<void()>& PressFeedback() {
    static std::function<void()> feedback;
    return feedback;
}
}  // namespace

void Button::SetPressFeedback(std::function<void()> feedback) {
    PressFeedback() = std::move(feedback);
}

namespace {
Button* s_pressing = nullptr;
}  // namespace

Button* Button::Pressing() {
    return s_pressing;
}

void Button::Press() {
    if (!IsInteractable()) return;
    if (const auto& feedback = PressFeedback()) feedback();
    // A listener may call Press on another button. Keeping the outer one means Pressing() names it
    // again once the inner listeners return.
    Button* outer = s_pressing;
    s_pressing = this;
    onClick.Invoke();
    s_pressing = outer;
}

void Button::SetInteractable(bool on) {
    m_interactable = on;
    ApplyLook();
}

void Button::OnEnable() {
    ApplyLook();
}

void Button::OnDisable() {
    m_pressed = false;
    ApplyLook();
}

void Button::ApplyLook() {
    const bool on = IsInteractable();
    // Bit 0 is interactable and bit 1 is pressed, so held and usable is 3. m_look starts at -1,
    // which no combination equals, so the first call applies a look.
    const int look = (on ? 1 : 0) | (m_pressed ? 2 : 0);
    if (look == m_look) return;
    m_look = look;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic())
            g->tint = !on ? disabledColor : m_pressed ? pressedColor : normalColor;
    } else if (transition == Transition::Scale) {
        Transform* t = transform();
        const bool want = m_pressed && on;
        if (want != m_scaled) {
            // The reciprocal on release keeps a scale set elsewhere: 2 shrinks to 1.84 at 0.92,
            // then returns to 2. This relies on pressedScale staying the same while held.
            const float f = want ? pressedScale : 1.f / pressedScale;
            t->SetLocalScale(t->localScale() * f);
            m_scaled = want;
        }
    }
}

void Button::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    RectTransform::Ensure(*gameObject());
    Get(j, "interactable", m_interactable);
    EnumField(j, "transition", transition,
              {{"None", Transition::None},
               {"ColorTint", Transition::ColorTint},
               {"Scale", Transition::Scale}});
    ColorField(j, "normalColor", normalColor);
    ColorField(j, "pressedColor", pressedColor);
    ColorField(j, "disabledColor", disabledColor);
    Get(j, "pressedScale", pressedScale);
}

}  // namespace platform
