/*
 * Turns numbers and durations into display text, and offers random, interpolation, colour and
 * rotation helpers. The number texts share one scheme: a limit of 10^unitCount decides when a
 * value is scaled, the scaled figure is rounded to text, and that text is read back to see whether
 * rounding reached the limit. Only carryToNextUnit is state here; the player's notation comes from
 * SettingsMgr.
 */
#include "shell/ToolMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "config/RefUnits.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "shell/NumberText.h"
#include "shell/SettingsMgr.h"

namespace game {
namespace {
double Limit(int unitCount) {
    // A negative count acts as 0, so the limit is never below 1.
    if (unitCount < 0) unitCount = 0;
    return std::pow(10.0, unitCount);
}

// Mantissa and exponent text ("1.23e15"); engineering keeps exponents in steps of three and
// three significant digits ("12.3e15").
std::string ExponentText(double num, bool engineering) {
    int exponent = static_cast<int>(std::floor(std::log10(num)));
    // The double modulo keeps the remainder in 0..2 for negative exponents too: 7 becomes 6, and
    // -1 becomes -3.
    if (engineering) exponent -= ((exponent % 3) + 3) % 3;
    double mantissa = num / std::pow(10.0, exponent);
    const auto decimalsFor = [&](double m) {
        if (!engineering) return 2;
        // Three significant digits: 1.23, 12.3, 123.
        return m >= 100.0 ? 0 : (m >= 10.0 ? 1 : 2);
    };
    std::string text = NumberText::FormatFixed(mantissa, decimalsFor(mantissa));
    // Rounding may carry the mantissa to the next power (9.999 -> 10.00).
    const double carried = std::stod(text);
    // Engineering carries a whole step of three: 999.6 is written 1000, which becomes 1 with the
    // exponent raised by 3. Without this the mantissa would leave its range.
    if (carried >= (engineering ? 1000.0 : 10.0)) {
        exponent += engineering ? 3 : 1;
        mantissa = carried / (engineering ? 1000.0 : 10.0);
        text = NumberText::FormatFixed(mantissa, decimalsFor(mantissa));
    }
    // Zeros go only when there is a point, so a mantissa of "100" keeps its own.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text + "e" + std::to_string(exponent);
}

// The scaled figure of a suffix text: two decimals under 100, else one when the first decimal
// is not 0, else none; trailing zeros and a bare point dropped ("12.3", "100").
std::string SuffixFigure(double num) {
    int decimals = 2;
    if (num >= 100.0) {
        // The first decimal is cut, not rounded: 123.08 gives 0 and is written 123, while 123.46
        // gives 4 and keeps one decimal.
        const int firstDecimal = static_cast<int>((num - std::trunc(num)) * 10.0);
        decimals = firstDecimal > 0 ? 1 : 0;
    }
    std::string text = NumberText::FormatFixed(num, decimals);
    if (decimals > 0) {
        // The point ends the loop before it reaches the integer digits: 99.999 is formatted 100.00
        // and becomes 100, not 1.
        for (size_t i = text.size() - 1; i > 0; --i) {
            if (text[i] == '0') {
                text.pop_back();
            } else {
                if (text[i] == '.') text.pop_back();
                break;
            }
        }
    }
    return text;
}
}  // namespace

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) const {
    return ACNum(num, getFloat, unitCount, SettingsMgr::Instance().Notation());
}

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount,
                           NumberNotation notation) const {
    const double limit = Limit(unitCount);
    // The negated test also takes NaN. Negative numbers end here too, so they get no unit however
    // large they are.
    if (!(num >= limit) || std::isinf(num)) {
        std::string text = NumberText::FormatFixed(num, getFloat ? 1 : 0);
        // 999.6 is written 1000: that is the first unit's 1, not a bare number.
        if (!carryToNextUnit || std::isinf(num) || !(std::stod(text) >= limit)) return text;
    }
    // Reached only from the limit upwards, so smaller numbers read the same in all notations.
    if (notation != NumberNotation::Suffix)
        return ExponentText(num, notation == NumberNotation::Engineering);
    int n = 0;
    // Infinity has already returned, so this ends. 12,340,000 with unitCount 3 becomes 12.34 at
    // level 2; with unitCount 5 it stops at 12340 and level 1.
    while (num >= limit) {
        num /= 1000.0;
        ++n;
    }
    if (n == 0) {  // the rounded case above
        // 999.6 with a limit of 1000 skipped the loop; dividing once gives 0.9996, which is
        // written 1 at level 1.
        num /= 1000.0;
        n = 1;
    }
    std::string text = SuffixFigure(num);
    // A figure that rounds up to the limit (999.96K is written 1000K) is the next unit's 1.
    if (carryToNextUnit && std::stod(text) >= limit) {
        text = SuffixFigure(num / 1000.0);
        ++n;
    }
    return text + GetUnit(n);
}

std::string ToolMgr::ACNumToRound(double num, int unitCount) const {
    const double limit = Limit(unitCount);
    int n = 0;
    // Infinity divided by 1000 stays infinite, so without the second test the loop would not end.
    while (num >= limit && !std::isinf(num)) {
        num /= 1000.0;
        ++n;
    }
    std::string text = NumberText::FormatFixed(num, 0);
    // This also covers a value that was never divided: 999.6 is written 1000, then 1 at level 1.
    if (carryToNextUnit && !std::isinf(num) && std::stod(text) >= limit) {
        text = NumberText::FormatFixed(num / 1000.0, 0);
        ++n;
    }
    return text + GetUnit(n);
}

std::string ToolMgr::GetUnit(int Units) const {
    // Level n uses the row keyed n - 1; the last row is never reached.
    if (Units <= 0 || static_cast<size_t>(Units) >= RefUnits::cacheMap.size()) return "";
    const RefUnits* unit = RefUnits::GetRef(Units - 1);
    return unit ? unit->Part : std::string();
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) const {
    // Only an exact 0 gives dashes; 0.5 is cut to 0 seconds and shows 00:00.
    if (_second == 0.f && !containZero) return "--:--";
    // A timer that ran past its end shows 00:00.
    int s = 0;
    // Converting a float beyond the int range is undefined, so values from the largest float below
    // 2^31 upwards are capped.
    if (_second > 0.f)
        s = _second >= 2147483520.f ? std::numeric_limits<int>::max() : static_cast<int>(_second);
    const int m = s / 60;
    const int r = s % 60;
    // Below 600 s the minutes have one digit and need the zero. There is no hour part: 3700 s is
    // 61:40.
    std::string minutes = (s < 600 ? "0" : "") + std::to_string(m);
    std::string seconds = (r < 10 ? "0" : "") + std::to_string(r);
    return minutes + ":" + seconds;
}

int ToolMgr::RangeWithMax(int min, int max) const {
    if (max < min) return min;
    // max + 1 would overflow here, so the range is drawn one lower and the result moved up by one.
    // With min at the lowest int that shift would overflow as well, so the bounds go in unshifted.
    if (max == std::numeric_limits<int>::max()) {
        if (min == std::numeric_limits<int>::min()) return platform::Random::Range(min, max);
        return platform::Random::Range(min - 1, max) + 1;
    }
    return platform::Random::Range(min, max + 1);
}

int ToolMgr::Lerp(int a, int b, float t) {
    // Written as a negation so that NaN also gives a.
    if (!(t > 0.f)) return a;
    if (t >= 1.f) return b;
    // The difference is taken in 64 bits because b - a may overflow int. The step is cut toward
    // zero: 0 to 10 at 0.25 gives 2, and 10 to 0 gives 8.
    const float step = static_cast<float>(static_cast<int64_t>(b) - a) * t;
    const int64_t value = a + static_cast<int64_t>(step);
    // A float holds 24 significant bits, so a large step may round past the end; the clamp keeps
    // the result between a and b.
    return static_cast<int>(std::clamp<int64_t>(value, std::min(a, b), std::max(a, b)));
}

int64_t ToolMgr::Lerp(int64_t a, int64_t b, float t) {
    if (!(t > 0.f)) return a;
    if (t >= 1.f) return b;
    // The difference may not fit 64 bits for far-apart values; it is a float either way.
    int64_t diff = 0;
    const float difference =
        __builtin_sub_overflow(b, a, &diff)
            ? static_cast<float>(static_cast<double>(b) - static_cast<double>(a))
            : static_cast<float>(diff);
    const double step = std::trunc(static_cast<double>(difference * t));
    const int64_t lo = std::min(a, b), hi = std::max(a, b);
    int64_t sum = 0;
    // The bound lies just under 2^63, so the cast is defined. If the step or the sum does not fit,
    // the result is the end the step points to.
    if (std::fabs(step) < 9.2e18 && !__builtin_add_overflow(a, static_cast<int64_t>(step), &sum))
        return std::clamp(sum, lo, hi);
    return step < 0 ? lo : hi;
}

std::optional<platform::Color> ToolMgr::ParseHtmlColor(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (!hex.empty() && hex.front() == '#') {
        std::string_view d = hex.substr(1);
        // All digits are checked first, so the -1 of nibble never enters the sums below.
        for (char c : d)
            if (nibble(c) < 0) return std::nullopt;
        auto two = [&](size_t i) { return nibble(d[i]) * 16 + nibble(d[i + 1]); };
        // Times 17 doubles the digit: F gives 255 and 8 gives 136, the same as 88.
        auto one = [&](size_t i) { return nibble(d[i]) * 17; };
        switch (d.size()) {
            case 3:
                return platform::Color::FromBytes(one(0), one(1), one(2));
            case 4:
                return platform::Color::FromBytes(one(0), one(1), one(2), one(3));
            case 6:
                return platform::Color::FromBytes(two(0), two(2), two(4));
            case 8:
                return platform::Color::FromBytes(two(0), two(2), two(4), two(6));
            default:
                return std::nullopt;
        }
    }
    struct Named {
        std::string_view name;
        int r, g, b;
    };
    static constexpr std::array<Named, 22> kNamed{{
        {"red", 255, 0, 0},       {"cyan", 0, 255, 255},        {"blue", 0, 0, 255},
        {"darkblue", 0, 0, 160},  {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},
        {"yellow", 255, 255, 0},  {"lime", 0, 255, 0},          {"fuchsia", 255, 0, 255},
        {"white", 255, 255, 255}, {"silver", 192, 192, 192},    {"grey", 128, 128, 128},
        {"black", 0, 0, 0},       {"orange", 255, 165, 0},      {"brown", 165, 42, 42},
        {"maroon", 128, 0, 0},    {"green", 0, 128, 0},         {"olive", 128, 128, 0},
        {"navy", 0, 0, 128},      {"teal", 0, 128, 128},        {"aqua", 0, 255, 255},
        {"magenta", 255, 0, 255},
    }};
    for (const Named& n : kNamed) {
        // Equal lengths keep n.name[i] in range. Only the input is lowered, so table names must be
        // lower case.
        if (n.name.size() != hex.size()) continue;
        bool same = true;
        for (size_t i = 0; i < hex.size() && same; ++i) {
            char c = hex[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == n.name[i];
        }
        if (same) return platform::Color::FromBytes(n.r, n.g, n.b);
    }
    return std::nullopt;
}

platform::Color ToolMgr::HexToColor(std::string_view hex) {
    if (auto color = ParseHtmlColor(hex)) return *color;
    platform::Log::Error("Hex " + std::string(hex) + " is not an HTML colour");
    return {};
}

glm::vec3 ToolMgr::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle,
                             bool yAxis) {
    const glm::vec3 axis = yAxis ? glm::vec3(0.f, 1.f, 0.f) : glm::vec3(0.f, 0.f, 1.f);
    const glm::quat q = glm::angleAxis(glm::radians(angle), axis);
    // The offset from the centre is rotated, then moved back. Around the origin, (1,0,0) at 90
    // degrees goes to (0,1,0) about z and to (0,0,-1) about y.
    return q * (pos1 - centerPos) + centerPos;
}

}  // namespace game
