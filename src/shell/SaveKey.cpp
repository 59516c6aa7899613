/*
 * Builds the rules for the values a save key may hold, maps each rule to its stored kind, and
 * tests names against key patterns. A factory fills just the fields its form uses and leaves the
 * rest at their defaults, so read form before trusting lo, hi, members or maxLength.
 */
#include "shell/SaveKey.h"

#include "platform/core/WallClock.h"

namespace game {

SaveRule SaveRule::Range(int64_t lo, int64_t hi) {
    // form is left alone because its default is already Form::Range.
    SaveRule r;
    r.lo = lo;
    r.hi = hi;
    return r;
}

SaveRule SaveRule::Members(std::vector<int32_t> members) {
    SaveRule r;
    r.form = Form::Members;
    r.members = std::move(members);
    return r;
}

SaveRule SaveRule::Money() {
    SaveRule r;
    r.form = Form::Money;
    return r;
}

SaveRule SaveRule::Stamp() {
    SaveRule r;
    r.form = Form::Stamp;
    r.lo = static_cast<int64_t>(platform::WallClock::MIN_SANE_SECONDS);
    r.hi = static_cast<int64_t>(platform::WallClock::MAX_SANE_SECONDS);
    return r;
}

SaveRule SaveRule::Text(size_t maxLength) {
    SaveRule r;
    r.form = Form::Text;
    r.maxLength = maxLength;
    return r;
}

SaveRule SaveRule::Float() {
    SaveRule r;
    r.form = Form::Float;
    return r;
}

platform::ValueKind SaveRule::Kind() const {
    switch (form) {
        case Form::Range:
        case Form::Members:
            return platform::ValueKind::Int;
        case Form::Float:
            return platform::ValueKind::Float;
        case Form::Money:
        case Form::Stamp:
        case Form::Text:
            return platform::ValueKind::String;
    }
    return platform::ValueKind::Int;
}

namespace {
// Whether `name` is `pattern`, each "{}" of it standing for one character or more.
bool MatchFrom(std::string_view pattern, std::string_view name) {
    const size_t hole = pattern.find("{}");
    if (hole == std::string_view::npos) return pattern == name;
    if (!name.starts_with(pattern.substr(0, hole))) return false;
    const std::string_view rest = pattern.substr(hole + 2);
    // Starting at hole + 1 makes the hole take at least one character; longer fills are tried
    // until the rest fits. "Level_{}_{}" matches "Level_1_2" with "1" and "2", but not "Level__2",
    // whose first hole would be empty.
    for (size_t used = hole + 1; used <= name.size(); ++used)
        if (MatchFrom(rest, name.substr(used))) return true;
    return false;
}
}  // namespace

bool SaveKeyFamily::Matches(std::string_view name) const {
    return MatchFrom(m_pattern, name);
}

}  // namespace game
