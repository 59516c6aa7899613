/*
 * Keeps the pointer state between host events and the frame: events raise flags, and EndFrame
 * drops the one-frame ones but leaves position and held alone.
 */
#include "platform/core/Input.h"

#include "platform/core/Screen.h"

namespace platform {

void Input::PointerDown(glm::vec2 position) {
    s_position = position;
    // A second down while held raises no new press. A down and an up before the same frame leave
    // pressed and released both set, with held false.
    if (s_held) return;
    s_pressed = true;
    s_held = true;
}

void Input::PointerUp(glm::vec2 position) {
    s_position = position;
    if (!s_held) return;
    s_held = false;
    s_released = true;
}

void Input::EndFrame() {
    s_pressed = false;
    s_released = false;
    s_wheel = 0.f;
}

void Input::Reset() {
    s_position = glm::vec2(0.f);
    s_pressed = s_held = s_released = false;
    s_wheel = 0.f;
    s_safeArea = {};
    s_safeAreaSet = false;
}

SafeArea Input::safeArea() {
    if (s_safeAreaSet) return s_safeArea;
    return {0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace platform
