#pragma once

namespace platform {

// Screen facts and switches the game sets; hosts read and honour them.
class Screen {
public:
    static bool sleepAllowed() { return s_sleepAllowed; }
    static void SetSleepAllowed(bool allowed) { s_sleepAllowed = allowed; }
    static int width() { return s_width; }
    static int height() { return s_height; }
    static void SetSize(int w, int h) {
        s_width = w;
        s_height = h;
    }

private:
    static inline bool s_sleepAllowed = true;
    static inline int s_width = 720;
    static inline int s_height = 1280;
};

}  // namespace platform
