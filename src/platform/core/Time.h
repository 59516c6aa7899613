#pragma once

#include <cstdint>

namespace platform {

// Frame time, advanced once per frame by the frame driver.
class Time {
public:
    static float deltaTime() { return s_delta; }
    static float unscaledDeltaTime() { return s_unscaledDelta; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.f ? 0.f : scale; }
    // Scaled seconds since start.
    static double time() { return s_time; }
    static double unscaledTime() { return s_unscaledTime; }
    // Seconds of real (host) time since the host started.
    static double realtimeSinceStartup() { return s_realtime; }
    static int64_t frameCount() { return s_frameCount; }

    // Frame driver only.
    static void BeginFrame(float unscaledDelta, double realtime);
    static void Reset();

private:
    static inline float s_delta = 0.f;
    static inline float s_unscaledDelta = 0.f;
    static inline float s_timeScale = 1.f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_realtime = 0.0;
    static inline int64_t s_frameCount = 0;
};

}  // namespace platform
