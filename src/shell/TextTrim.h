#pragma once

#include <string>
#include <string_view>

namespace game {

// Trims white space at both ends as the tables and number texts expect: ASCII white space and
// the Unicode space characters (no-break space, ideographic space, ...) written in UTF-8.
std::string_view TrimWhite(std::string_view text);

// ASCII white space only: space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsAsciiWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace game
