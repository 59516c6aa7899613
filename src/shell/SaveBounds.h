#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/WallClock.h"
#include "shell/EnumNames.h"
#include "shell/LocalSave.h"
#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

// Values read from the save are held to what play can produce: levels and counts to their table
// ranges, money finite and not negative, stamps inside the clock's range. A value outside is read
// as the nearest bound, with one warning naming its key per run; the save keeps what it held
// until the owner writes the key again.
class SaveBounds : public Singleton<SaveBounds> {
public:
    // Largest count kept in a save int (items held, minutes played): far beyond play, far from
    // overflowing an increment.
    static constexpr int32_t MAX_COUNT = SaveRule::MAX_COUNT;
    // Latest stamp a save holds: twice the clock's latest accepted second, so a boost bought at
    // the end of the clock's range still fits; differences of two stamps never overflow.
    static constexpr int64_t MAX_STAMP =
        2 * static_cast<int64_t>(platform::WallClock::MAX_SANE_SECONDS);

    // An int key, held to lo..hi (lo <= hi). An absent key reads as defaultValue unchecked.
    static int32_t ReadInt(std::string_view key, int32_t defaultValue, int32_t lo, int32_t hi);
    // A declared int key, held to its rule's range.
    template <class... P>
    static int32_t Read(const SaveKey<P...>& key, int32_t defaultValue,
                        const std::type_identity_t<P>&... parts) {
        const SaveRule rule = key.Rule(parts...);
        return ReadInt(key.Name(parts...), defaultValue, static_cast<int32_t>(rule.lo),
                       static_cast<int32_t>(rule.hi));
    }
    // An int key holding a member of E; another number reads as defaultValue.
    template <class E>
    static E ReadEnum(std::string_view key, E defaultValue) {
        const int32_t raw = LocalSave::GetInt(key, EnumValue(defaultValue));
        const E value = static_cast<E>(raw);
        if (EnumIsDefined(value)) return value;
        WarnOnce(key, "save value " + std::string(key) + " = " + std::to_string(raw) + " is no " +
                          std::string(EnumTypeName<E>()) + "; read as " + EnumName(defaultValue));
        return defaultValue;
    }
    // A big-number key holding money or a counter: finite and not negative (default "0").
    static double ReadMoney(std::string_view key);
    // A time-stamp key: 0 (none) to MAX_STAMP.
    static int64_t ReadStamp(std::string_view key);

    // Money after arithmetic: an amount beyond the largest finite one stops there (either sign);
    // not a number keeps `previous`. `key` names the value in the one warning.
    static double SaturateMoney(std::string_view key, double value, double previous);
    // a + b held to 0..MAX_STAMP.
    static int64_t AddStamp(int64_t a, int64_t b);
    // A double as a 64-bit int, truncated, held to the type's range (not a number gives 0).
    static int64_t ToInt64(double value);

    // Logs `text` as a warning the first time `key` is named in this run.
    static void WarnOnce(std::string_view key, std::string_view text);

private:
    std::set<std::string, std::less<>> m_warned;
};

}  // namespace game
