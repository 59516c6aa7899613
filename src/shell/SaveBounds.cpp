/*
 * Holds saved and computed values inside fixed limits. The readers fetch a raw value through
 * LocalSave, move it to the nearest bound and warn when that changed it, without writing back. The
 * arithmetic helpers apply limits to results, and only the money one warns. All warnings share one
 * set of keys, so after the first for a key, later ones are silent even if their reason differs.
 */
#include "shell/SaveBounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "shell/LocalSave.h"

namespace game {

void SaveBounds::WarnOnce(std::string_view key, std::string_view text) {
    auto& warned = Instance().m_warned;
    if (warned.find(key) != warned.end()) return;
    warned.emplace(key);
    platform::Log::Warning(text);
}

int32_t SaveBounds::ReadInt(std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi) {
    const int32_t raw = LocalSave::GetInt(key, defaultValue);
    // Without this check an absent key's default, such as -1 for a range of 0..10, would be
    // clamped and reported as a bad save.
    if (!LocalSave::HasKey(key)) return raw;
    // std::clamp is undefined when the upper bound is below the lower; the max turns a range like
    // 5..3 into 5..5.
    const int32_t value = std::clamp(raw, lo, std::max(lo, hi));
    if (value != raw)
        WarnOnce(key, fmt::format("save value {} = {} is outside {}..{}; read as {}", key, raw, lo,
                                  std::max(lo, hi), value));
    return value;
}

double SaveBounds::ReadMoney(std::string_view key) {
    const double raw = LocalSave::GetBigNumber(key);
    double value = raw;
    if (std::isnan(raw) || raw < 0.0)
        value = 0.0;
    else if (raw > std::numeric_limits<double>::max())
        value = std::numeric_limits<double>::max();
    if (value != raw || std::isnan(raw))
        WarnOnce(key, fmt::format("save value {} = {} is not a finite amount of 0 or more; read "
                                  "as {}",
                                  key, raw, LocalSave::FormatWhole(value)));
    return value;
}

int64_t SaveBounds::ReadStamp(std::string_view key) {
    const int64_t raw = LocalSave::GetTimeStamp(key, 0);
    const int64_t value = std::clamp<int64_t>(raw, 0, MAX_STAMP);
    if (value != raw)
        WarnOnce(key, fmt::format("save value {} = {} is outside the clock's range 0..{}; read as "
                                  "{}",
                                  key, raw, MAX_STAMP, value));
    return value;
}

double SaveBounds::SaturateMoney(std::string_view key, double value, double previous) {
    constexpr double largest = std::numeric_limits<double>::max();
    // Tested first because every ordering comparison with not-a-number is false, so it would slip
    // through the range test below.
    if (std::isnan(value)) {
        WarnOnce(key, fmt::format("{} would not be a number; kept at {}", key,
                                  LocalSave::FormatWhole(previous)));
        return previous;
    }
    if (value > largest || value < -largest) {
        WarnOnce(key, fmt::format("{} would overflow; stopped at the largest amount", key));
        return std::clamp(value, -largest, largest);
    }
    return value;
}

int64_t SaveBounds::AddStamp(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which end was passed. Sums that fit are clamped afterwards: 100 + -250 gives 0.
    if (__builtin_add_overflow(a, b, &sum)) sum = b < 0 ? 0 : MAX_STAMP;
    return std::clamp<int64_t>(sum, 0, MAX_STAMP);
}

int64_t SaveBounds::ToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double limit = 9'223'372'036'854'775'808.0;
    // Converting a double outside the int64 range is undefined, hence the tests before the cast.
    // The bounds differ because 2^63 itself does not fit while -2^63 does.
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value < -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace game
