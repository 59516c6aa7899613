#pragma once

#include <cstdint>

namespace game {

// The canvas layer a window is parented to.
enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };
// Open and close animations (the same values serve both).
enum class OpenAnimType : int32_t {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5
};
enum class UIMaskState : int32_t { None = 0, Use = 1 };

}  // namespace game
