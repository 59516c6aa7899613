#pragma once

#include <string>
#include <string_view>

namespace platform {

// Measures text in DejaVu Sans (regular and bold) with SDL2_ttf. Without the font file the
// measures fall back to a fixed advance of 0.6 em (logged once), so layout still works.
class Font {
public:
    // Width in pixels of one line of UTF-8 text at the size.
    static float Measure(std::string_view text, int size, bool bold);
    // Distance between two baselines.
    static float LineHeight(int size, bool bold);
    static float Ascent(int size, bool bold);
    // The font files in use ("" when none was found).
    static const std::string& Path(bool bold);
    // Searched first: the IF_FONT_DIR environment variable, then the system font folders.
    static bool Available();
    static void Shutdown();
};

}  // namespace platform
