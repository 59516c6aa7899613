#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace game {

// "{0}"-style text from table data, filled with the arguments. A broken pattern never throws
// out of the caller: it is logged and the pattern is returned as it is.
template <class... Args>
std::string FormatText(std::string_view pattern, Args&&... args) {
    try {
        return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
    } catch (const fmt::format_error& e) {
        platform::Log::Error(std::string("bad text format \"") + std::string(pattern) +
                             "\": " + e.what());
        return std::string(pattern);
    }
}

// A number in the plain default form ("2", "2.5", "1e+20").
inline std::string DefaultNumberText(double value) {
    return fmt::format("{}", value);
}

}  // namespace game
