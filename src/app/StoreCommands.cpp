/*
 * Lets the console read, write and list the values of the current key-value store. Store picks the
 * subcommand by its first word and the word count, Describe prints a value with its kind, and Set
 * checks a value against the kind named before writing it. An empty return means the command went
 * well; other text says what was expected.
 */
#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "app/Console.h"
#include "platform/store/KeyValueStore.h"

namespace game {
namespace {
constexpr const char* kUsage =
    "expected: store get KEY | store set KEY int|float|string VALUE | store keys";

// The key must exist, as Store checks with HasKey: the looked-up values are dereferenced without a
// test. Reading by the stored kind picks the getter that matches it.
std::string Describe(const platform::KeyValueStore& store, const std::string& key) {
    switch (store.KindOf(key).value_or(platform::ValueKind::String)) {
        case platform::ValueKind::Int:
            return fmt::format("int {}", *store.GetInt(key));
        case platform::ValueKind::Float:
            return fmt::format("float {}", *store.GetFloat(key));
        case platform::ValueKind::String:
            break;
    }
    return "string " + *store.FindString(key);
}

// Reads a[1] and a[2] unchecked, so the caller must pass at least three words. Nothing is written
// when the value is refused.
std::string Set(platform::KeyValueStore& store, const std::vector<std::string>& a) {
    const std::string& key = a[1];
    const std::string& kind = a[2];
    if (kind == "int") {
        // Parsed wide and then range-checked, so 2147483648 is refused instead of wrapping to a
        // negative number in the cast.
        long long v = 0;
        if (a.size() != 4 || !ParseInt(a[3], v) || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return "expected: store set KEY int VALUE (a 32-bit integer)";
        store.SetInt(key, static_cast<int32_t>(v));
    } else if (kind == "float") {
        double v = 0;
        // Finiteness is tested after narrowing: 1e39 is a finite double but becomes infinity as a
        // float.
        if (a.size() != 4 || !ParseDouble(a[3], v) || !std::isfinite(static_cast<float>(v)))
            return "expected: store set KEY float VALUE (a finite 32-bit float)";
        store.SetFloat(key, static_cast<float>(v));
    } else if (kind == "string") {
        // The rest of the line, words joined by one space; nothing is the empty string.
        std::string text;
        for (size_t i = 3; i < a.size(); ++i) text += (i > 3 ? " " : "") + a[i];
        store.SetString(key, text);
    } else {
        return "expected: store set KEY int|float|string VALUE";
    }
    return "";
}

std::string Store(ConsoleContext& c, const Args& a) {
    platform::KeyValueStore& store = platform::KeyValueStore::Current();
    if (a.empty()) return kUsage;
    if (a[0] == "get" && a.size() == 2) {
        if (!store.HasKey(a[1]))
            c.out << a[1] << " absent\n";
        else
            c.out << a[1] << " = " << Describe(store, a[1]) << "\n";
        return "";
    }
    // Three words are enough here because a string may be empty; Set itself asks for the fourth
    // word of an int or float.
    if (a[0] == "set" && a.size() >= 3) return Set(store, a);
    if (a[0] == "keys" && a.size() == 1) {
        for (const std::string& key : store.Keys()) c.out << key << "\n";
        return "";
    }
    return kUsage;
}

constexpr ConsoleCommand kStoreCommands[] = {
    {"store", "store get|set|keys ...",
     "store get KEY; store set KEY int|float|string VALUE; store keys (the save values)", Store},
};

}  // namespace

std::span<const ConsoleCommand> StoreCommands() {
    return kStoreCommands;
}

}  // namespace game
