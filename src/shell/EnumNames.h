#pragma once

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Declares an enum class with its member table, so that EnumName/EnumParse/EnumCount work:
//   #define MY_LIST(X) X(None, 0) X(Loading, 1)
//   GAME_ENUM(GameState, int32_t, MY_LIST)
#define GAME_ENUM_MEMBER_(n, v) n = v,
#define GAME_ENUM_ENTRY_(n, v) ::game::EnumEntry<Self>{Self::n, #n},
#define GAME_ENUM(E, U, LIST)                                                       \
    enum class E : U { LIST(GAME_ENUM_MEMBER_) };                                   \
    struct E##EnumTable_ {                                                          \
        using Self = E;                                                             \
        static constexpr ::game::EnumEntry<E> entries[] = {LIST(GAME_ENUM_ENTRY_)}; \
    };                                                                              \
    constexpr std::span<const ::game::EnumEntry<E>> EnumEntriesOf(E) {              \
        return E##EnumTable_::entries;                                              \
    }                                                                               \
    constexpr std::string_view EnumTypeNameOf(E) {                                  \
        return #E;                                                                  \
    }

template <class E>
constexpr size_t EnumCount() {
    return EnumEntriesOf(E{}).size();
}

// The enum's own simple name ("FloorState").
template <class E>
constexpr std::string_view EnumTypeName() {
    return EnumTypeNameOf(E{});
}

template <class E>
constexpr bool EnumIsDefined(E e) {
    for (const auto& entry : EnumEntriesOf(E{}))
        if (entry.value == e) return true;
    return false;
}

// The member name; a value outside the enum gives its number, as the log lines expect.
template <class E>
std::string EnumName(E e) {
    for (const auto& entry : EnumEntriesOf(E{}))
        if (entry.value == e) return std::string(entry.name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(e));
}

// By member name, or by number when the text is an integer naming a member.
template <class E>
std::optional<E> EnumParse(std::string_view text) {
    for (const auto& entry : EnumEntriesOf(E{}))
        if (entry.name == text) return entry.value;
    std::underlying_type_t<E> number{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
        E e = static_cast<E>(number);
        if (EnumIsDefined(e)) return e;
    }
    return std::nullopt;
}

template <class E>
constexpr auto EnumValue(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

}  // namespace game
