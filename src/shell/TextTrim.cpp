/*
 * Strips white space from both ends of a UTF-8 view by measuring one character at a time, without
 * copying, so the result points into the caller's buffer. Both ends share one decoder, and a
 * length of 0 ends each loop, also when nothing is left.
 */
#include "shell/TextTrim.h"

#include <cstdint>

namespace game {
namespace {
bool IsUnicodeSpace(uint32_t cp) {
    return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
           cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Length of a white-space character at the front of s (0 when there is none).
size_t WhiteAtFront(std::string_view s) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return IsAsciiWhite(s[0]) ? 1 : 0;
    if (b0 >= 0xC2 && b0 <= 0xDF && s.size() >= 2) {
        // U+00A0 is C2 A0: (2 << 6) | 0x20 gives 0xA0.
        uint32_t cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[1]) & 0x3Fu);
        return (static_cast<unsigned char>(s[1]) & 0xC0u) == 0x80 && IsUnicodeSpace(cp) ? 2 : 0;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && s.size() >= 3) {
        const auto b1 = static_cast<unsigned char>(s[1]);
        const auto b2 = static_cast<unsigned char>(s[2]);
        if ((b1 & 0xC0u) != 0x80 || (b2 & 0xC0u) != 0x80) return 0;
        uint32_t cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        return IsUnicodeSpace(cp) ? 3 : 0;
    }
    return 0;
}

// Length of a white-space character at the back of s (0 when there is none).
size_t WhiteAtBack(std::string_view s) {
    if (s.empty()) return 0;
    if (static_cast<unsigned char>(s.back()) < 0x80) return IsAsciiWhite(s.back()) ? 1 : 0;
    // Tries the last two bytes, then three. The length must equal n: a space before a two-byte
    // letter measures 1, not 3, and is kept.
    for (size_t n = 2; n <= 3 && n <= s.size(); ++n)
        if (WhiteAtFront(s.substr(s.size() - n)) == n) return n;
    return 0;
}
}  // namespace

std::string_view TrimWhite(std::string_view text) {
    while (size_t n = WhiteAtFront(text)) text.remove_prefix(n);
    while (size_t n = WhiteAtBack(text)) text.remove_suffix(n);
    return text;
}

}  // namespace game
