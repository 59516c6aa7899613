#pragma once

#include <glm/glm.hpp>

namespace platform {

// The pointer: one finger (the desktop's mouse). Hosts feed it before the frame's updates and
// call EndFrame after them. Positions are screen pixels from the bottom-left, y up.
class Input {
public:
    static bool GetMouseButtonDown() { return s_down; }  // pressed this frame
    static bool GetMouseButton() { return s_held; }      // held now
    static bool GetMouseButtonUp() { return s_up; }      // released this frame
    static glm::vec2 mousePosition() { return s_position; }
    // Wheel steps this frame (positive away from the user: zoom in).
    static float mouseScrollDelta() { return s_scroll; }

    // Host side.
    static void PointerMove(glm::vec2 position) { s_position = position; }
    static void PointerDown(glm::vec2 position) {
        s_position = position;
        s_down = true;
        s_held = true;
    }
    static void PointerUp(glm::vec2 position) {
        s_position = position;
        s_up = true;
        s_held = false;
    }
    static void Scroll(float steps) { s_scroll += steps; }
    static void EndFrame() {
        s_down = false;
        s_up = false;
        s_scroll = 0.f;
    }
    static void Reset() {
        EndFrame();
        s_held = false;
        s_position = glm::vec2(0.f);
    }

private:
    static inline bool s_down = false;
    static inline bool s_held = false;
    static inline bool s_up = false;
    static inline glm::vec2 s_position{0.f};
    static inline float s_scroll = 0.f;
};

}  // namespace platform
