#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "shell/EnumNames.h"

namespace game {

// The game's facade of the persistent store, with the save format's value encodings.
class LocalSave {
public:
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // Stored as int 1/0; reads true only for exactly 1.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool HasKey(std::string_view key);
    static void DeleteAll();

    // Object keys: an enum value gives its member name.
    template <class E>
    requires std::is_enum_v<E>
    static void SetInt(E key, int32_t value) { SetInt(EnumName(key), value); }
    template <class E>
    requires std::is_enum_v<E>
    static int32_t GetInt(E key, int32_t defaultValue) {
        return GetInt(EnumName(key), defaultValue);
    }

    // Big numbers: whole-number text with no decimal point, separators or exponent.
    static void SetBigNumber(std::string_view key, double value);
    // Read through Util::TryDoubleParse: text that does not parse reads as 0, with an error log.
    static double GetBigNumber(std::string_view key, std::string_view defaultText = "0");
    // Time stamps: whole Unix seconds as decimal text.
    static void SetTimeStamp(std::string_view key, int64_t seconds);
    static int64_t GetTimeStamp(std::string_view key, int64_t defaultValue = 0);

    // The "0" number pattern: rounded (halves away from zero), plain digits; parses back exactly.
    static std::string FormatWhole(double value);
};

}  // namespace game
