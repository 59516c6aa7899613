#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class Graphic;

enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

// A clickable element: click listeners, interactable flag and a pressed look (tinting the
// target drawable, or scaling the element while held). The look follows its own flag and the
// pointer; a canvas group that stops interaction blocks clicks without changing the tint.
class Button : public Component, public PointerHandler {
public:
    Button() { SetWantsUpdate(false); }
    Event<> onClick;
    Transition transition = Transition::ColorTint;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float pressedScale = 0.92f;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Interactable itself and under every canvas group above.
    bool IsInteractable() const;
    bool pressed() const { return m_pressed; }
    // The drawable the look applies to (the same object's by default).
    Graphic* targetGraphic() const;

    unsigned handledKinds() const override { return Down | Up | Click | Exit; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    // Runs the click listeners (as a click would), when interactable.
    void Press();
    // Runs before the listeners of every press (the game's click sound); empty for none.
    static void SetPressFeedback(std::function<void()> feedback);
    // The button whose click listeners run now; nullptr outside a press.
    static Button* Pressing();

    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& j);

private:
    void ApplyLook();
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_scaled = false;
    int m_look = -1;  // the look last applied (interactable, pressed)
};

}  // namespace platform
