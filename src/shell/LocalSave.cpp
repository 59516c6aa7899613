/*
 * Reads and writes typed values by key in the current key-value store, keeping no state of its
 * own. Ints, floats and strings go straight through, with the caller's default standing in for an
 * absent key. The other kinds are encoded on top of these: bools as ints, big numbers and time
 * stamps as decimal text, so each must be read by the getter that matches its setter.
 */
#include "shell/LocalSave.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/store/KeyValueStore.h"
#include "shell/Util.h"

namespace game {
namespace {
platform::KeyValueStore& Store() {
    return platform::KeyValueStore::Current();
}

// Returns a view into the caller's text, valid only as long as that text. The casts to unsigned
// char matter because isspace is undefined for negative values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

void LocalSave::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}
int32_t LocalSave::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key).value_or(defaultValue);
}
void LocalSave::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key).value_or(defaultValue);
}
void LocalSave::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    if (const std::string* s = Store().FindString(key)) return *s;
    return std::string(defaultValue);
}
void LocalSave::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}
bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
bool LocalSave::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void LocalSave::DeleteAll() {
    Store().DeleteAll();
}

// Gives 2.5 as "3", -2.5 as "-3" and 1e21 as a 1 with 21 zeros. Infinities and not-a-number become
// "0", so the text is always plain digits with an optional minus.
std::string LocalSave::FormatWhole(double value) {
    if (!std::isfinite(value)) return "0";
    double r = std::round(value);
    if (r == 0.0) r = 0.0;  // no "-0"
    return fmt::format("{:.0f}", r);
}

void LocalSave::SetBigNumber(std::string_view key, double value) {
    SetString(key, FormatWhole(value));
}

double LocalSave::GetBigNumber(std::string_view key, std::string_view defaultText) {
    const std::string* s = Store().FindString(key);
    double v = 0.0;
    Util::TryDoubleParse(s ? std::string_view(*s) : defaultText, v);
    return v;
}

void LocalSave::SetTimeStamp(std::string_view key, int64_t seconds) {
    SetString(key, fmt::format("{}", seconds));
}

// The default covers only an absent key; text that is present but malformed or out of range gives
// 0.
int64_t LocalSave::GetTimeStamp(std::string_view key, int64_t defaultValue) {
    const std::string* s = Store().FindString(key);
    if (!s) return defaultValue;
    std::string_view text = Trim(*s);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so the end check is what turns "12x"
    // into 0 instead of 12.
    if (ec != std::errc() || p != text.data() + text.size()) return 0;
    return v;
}

}  // namespace game
