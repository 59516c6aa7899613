/*
 * Advances the scaled and unscaled clocks by the host's frame delta, with a negative delta counted
 * as zero.
 */
#include "platform/core/Time.h"

namespace platform {

void Time::BeginFrame(float unscaledDelta, double realtime) {
    if (unscaledDelta < 0.f) unscaledDelta = 0.f;
    s_unscaledDelta = unscaledDelta;
    // At a time scale of 0.5 a 0.02 s frame adds 0.01 s; at 0 scaled time stands still.
    s_delta = unscaledDelta * s_timeScale;
    s_time += s_delta;
    s_unscaledTime += unscaledDelta;
    s_realtime = realtime;
    ++s_frameCount;
}

void Time::Reset() {
    s_delta = s_unscaledDelta = 0.f;
    s_timeScale = 1.f;
    s_time = s_unscaledTime = s_realtime = 0.0;
    s_frameCount = 0;
}

}  // namespace platform
