#pragma once

#include <string_view>

namespace platform {

// Robert Penner's easing equations.
enum class Ease {
    Linear = 0,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in [0, 1]: 0 at 0, 1 at 1 (back and elastic overshoot in between).
float EaseValue(Ease ease, float t);
// "OutQuad" and the like; false when unknown.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace platform
