#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/Records.h"
#include "platform/store/KeyValueStore.h"
#include "shell/EnumNames.h"

namespace game {

// The values the game reads at one key of the save, and the kind it is stored as.
struct SaveRule {
    enum class Form { Range, Members, Money, Stamp, Text, Float };
    // Largest count kept in a save int (items held, minutes played): far beyond play, far from
    // overflowing an increment.
    static constexpr int32_t MAX_COUNT = 1'000'000'000;
    // Free text the game keeps (a date, a user id, a level name).
    static constexpr size_t MAX_TEXT = 256;

    Form form = Form::Range;
    int64_t lo = 0, hi = 0;        // Range: lo..hi; Stamp: 0 (none) or lo..hi
    std::vector<int32_t> members;  // Members
    size_t maxLength = 0;          // Text

    static SaveRule Range(int64_t lo, int64_t hi);
    static SaveRule Bool() { return Range(0, 1); }
    static SaveRule Count() { return Range(0, MAX_COUNT); }
    static SaveRule Members(std::vector<int32_t> members);
    template <class E>
    static SaveRule Enum() {
        std::vector<int32_t> members;
        for (const auto& entry : EnumEntriesOf(E{}))
            members.push_back(static_cast<int32_t>(entry.value));
        return Members(std::move(members));
    }
    // Whole-number text (money, counters beyond an int).
    static SaveRule Money();
    // Whole seconds as text: 0 or a moment in the wall clock's range.
    static SaveRule Stamp();
    static SaveRule Text(size_t maxLength = MAX_TEXT);
    static SaveRule Float();

    platform::ValueKind Kind() const;
};

// One stored name of a key family, with the values the game reads there.
struct SaveKeyRow {
    std::string name;
    SaveRule rule;
};

// A key of the save, or a family of keys made from one pattern ("Level_{}_{}").
class SaveKeyFamily {
public:
    explicit SaveKeyFamily(std::string_view pattern) : m_pattern(pattern) {}
    virtual ~SaveKeyFamily() = default;
    SaveKeyFamily(const SaveKeyFamily&) = delete;
    SaveKeyFamily& operator=(const SaveKeyFamily&) = delete;

    std::string_view pattern() const { return m_pattern; }
    // Whether `name` is made from the pattern (each {} standing for one character or more).
    bool Matches(std::string_view name) const;
    // Appends every name the loaded tables make, each with its rule.
    virtual void List(std::vector<SaveKeyRow>& out) const = 0;

private:
    std::string_view m_pattern;
};

// The keys one model owns, in the order declared. Each SaveKey joins its model's group.
class SaveKeyGroup {
public:
    void Join(const SaveKeyFamily& family) { m_families.push_back(&family); }
    const std::vector<const SaveKeyFamily*>& families() const { return m_families; }

private:
    std::vector<const SaveKeyFamily*> m_families;
};

namespace detail {
// A pattern's part as its text in the stored name: an enum gives its member name.
template <class T>
decltype(auto) SaveKeyPart(const T& part) {
    if constexpr (std::is_enum_v<T>)
        return EnumName(part);
    else
        return (part);
}
}  // namespace detail

// A key declared once by its model: the pattern its names are made from (filled with Parts in
// order, enums by member name), the rule of each name, and the parts the loaded tables make.
// Reads, writes and the save's import check all go through it:
//   const SaveKey<int> Pet::LV_KEY{Keys(), "PetLv_{}", SaveRule::Range(0, MAX_LV),
//                                  [] { return EachRecord(&RefPet::Index); }};
template <class... Parts>
class SaveKey final : public SaveKeyFamily {
public:
    using RuleOf = std::function<SaveRule(const Parts&...)>;
    using Each = std::function<std::vector<std::tuple<Parts...>>()>;

    SaveKey(SaveKeyGroup& group, std::string_view pattern, RuleOf rule, Each each)
        : SaveKeyFamily(pattern), m_rule(std::move(rule)), m_each(std::move(each)) {
        group.Join(*this);
    }
    SaveKey(SaveKeyGroup& group, std::string_view pattern, SaveRule rule, Each each)
        : SaveKey(group, pattern, RuleOf([rule](const Parts&...) { return rule; }),
                  std::move(each)) {}

    std::string Name(const std::type_identity_t<Parts>&... parts) const {
        return fmt::format(fmt::runtime(pattern()), detail::SaveKeyPart(parts)...);
    }
    SaveRule Rule(const std::type_identity_t<Parts>&... parts) const { return m_rule(parts...); }

    void List(std::vector<SaveKeyRow>& out) const override {
        for (const std::tuple<Parts...>& parts : m_each())
            std::apply(
                [&](const Parts&... p) {
                    out.push_back({Name(p...), m_rule(p...)});
                },
                parts);
    }

private:
    RuleOf m_rule;
    Each m_each;
};

// A single key: its name is its pattern. A rule that reads the tables is given as a function,
// called once they are loaded.
template <>
class SaveKey<> final : public SaveKeyFamily {
public:
    using RuleOf = std::function<SaveRule()>;
    SaveKey(SaveKeyGroup& group, std::string_view name, RuleOf rule)
        : SaveKeyFamily(name), m_rule(std::move(rule)) {
        group.Join(*this);
    }
    SaveKey(SaveKeyGroup& group, std::string_view name, SaveRule rule)
        : SaveKey(group, name, RuleOf([rule] { return rule; })) {}

    std::string_view Name() const { return pattern(); }
    SaveRule Rule() const { return m_rule(); }
    void List(std::vector<SaveKeyRow>& out) const override {
        out.push_back({std::string(Name()), m_rule()});
    }

private:
    RuleOf m_rule;
};

// The parts of a family with one part: each of `values`, in order.
template <class T, class Range>
std::vector<std::tuple<T>> EachOf(const Range& values) {
    std::vector<std::tuple<T>> out;
    for (const auto& v : values) out.emplace_back(static_cast<T>(v));
    return out;
}
// The parts of a family named by one column of a table: each record's column, in file order.
template <class T, class C>
std::vector<std::tuple<C>> EachRecord(C T::*column) {
    std::vector<std::tuple<C>> out;
    for (const T* record : Records<T>()) out.emplace_back(record->*column);
    return out;
}
// Every member of the enum E.
template <class E>
std::vector<std::tuple<E>> EachMember() {
    std::vector<std::tuple<E>> out;
    for (const auto& entry : EnumEntriesOf(E{})) out.emplace_back(entry.value);
    return out;
}

}  // namespace game
