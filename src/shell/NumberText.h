#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Number parsing and formatting with the "en-US" rules the game's texts and saves use.
class NumberText {
public:
    enum class Error { None, Format, Overflow };

    // Whole number: [white][sign]digits[white]. Out of the 32-bit range is Overflow.
    static std::optional<int32_t> ParseInt32(std::string_view text, Error* error = nullptr);
    // Decimal number: [white][sign]digits[,digits...][.digits][e[sign]digits][white];
    // "," groups are allowed in the whole part. Values beyond the type's range are Overflow.
    static std::optional<double> ParseDouble(std::string_view text, Error* error = nullptr);
    static std::optional<float> ParseFloat(std::string_view text, Error* error = nullptr);

    // The "#0", "#0.0", "#0.00", ... patterns: at least one whole digit and exactly `decimals`
    // decimals, from the value's 15 significant digits, halves rounded away from zero.
    // Not-a-number gives "NaN", infinities "Infinity" / "-Infinity".
    static std::string FormatFixed(double value, int decimals);
};

}  // namespace game
