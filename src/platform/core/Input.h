#pragma once

#include <glm/glm.hpp>

namespace platform {

// Safe area of the screen in pixels (x, y from the top-left corner, width, height).
struct SafeArea {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
};

// One pointer (a finger or the mouse) and the wheel, fed by the host before each frame.
// Positions are screen pixels from the top-left corner. "Pressed" and "released" hold for the
// one frame in which the change happened.
class Input {
public:
    // Host side.
    static void SetPointerPosition(glm::vec2 position) { s_position = position; }
    static void PointerDown(glm::vec2 position);
    static void PointerUp(glm::vec2 position);
    static void AddWheel(float delta) { s_wheel += delta; }
    static void SetSafeArea(SafeArea area) {
        s_safeArea = area;
        s_safeAreaSet = true;
    }
    // Called by the frame driver at the end of each frame.
    static void EndFrame();
    static void Reset();

    // Game side.
    static glm::vec2 pointerPosition() { return s_position; }
    static bool pointerPressed() { return s_pressed; }
    static bool pointerHeld() { return s_held; }
    static bool pointerReleased() { return s_released; }
    static float wheel() { return s_wheel; }
    // The whole screen unless the host set a safe area.
    static SafeArea safeArea();

private:
    static inline glm::vec2 s_position{0.f};
    static inline bool s_pressed = false;
    static inline bool s_held = false;
    static inline bool s_released = false;
    static inline float s_wheel = 0.f;
    static inline SafeArea s_safeArea{};
    static inline bool s_safeAreaSet = false;
};

}  // namespace platform
