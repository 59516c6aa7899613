/*
 * Moves saves in and out of the game: export to JSON text, import from it, restoring a numbered
 * backup, and the backups a host makes while it runs. Import and restore share one path: read and
 * check the whole input, open the store, back up the current save, then replace its rows, so bad
 * input is refused before the save is touched. The set of known keys and their accepted values
 * comes from the key groups of the game's classes, which need the tables loaded first. HostBackups
 * does the same work at start and during play, with the periodic copies on a thread.
 */
#include "app/SaveTransfer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "config/RefMission.h"
#include "config/RefShop.h"
#include "config/RefTask.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "economy/BoostInfo.h"
#include "economy/BoostTimer.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeInfo.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/store/DataDir.h"
#include "platform/store/OutputFile.h"
#include "progression/AchievementData.h"
#include "progression/GradeMgr.h"
#include "progression/GuideMgr.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "progression/SignMgr.h"
#include "progression/TaskInfo.h"
#include "services/AdManager.h"
#include "services/AnalyticsStorageHelper.h"
#include "services/AnalyticsUserIdHelper.h"
#include "shell/SaveBounds.h"
#include "shell/SettingsMgr.h"
#include "shell/TimeMgr.h"

namespace game {
namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::SaveBackup;
using platform::SqliteStore;
using platform::ValueKind;
using Json = nlohmann::json;

namespace {
// Export writes this text and import demands it unchanged, so altering it makes the files exported
// so far unreadable.
constexpr const char* kFormatName = "idle-factory save";
// Problems named in one refusal; more are counted.
constexpr size_t kMaxProblems = 20;
constexpr size_t kMaxKeyLength = 200;
// Longest whole-number text of a finite amount (about 1.8e308).
constexpr size_t kMaxMoneyDigits = 309;
// A stamp's decimal text.
constexpr size_t kMaxStampDigits = 19;

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
    }
    return "int";
}

// A text as a message may show it: cut, control bytes written out.
std::string Shown(std::string_view text) {
    return platform::CutForLog(text, 40);
}

// How deep the text's arrays and objects nest (brackets inside strings do not count); stops
// counting past twice the limit.
constexpr size_t kMaxNesting = 16;
// Works on the raw text, ahead of the parser. A normal export reaches 3: the outer object, the
// keys list and an entry. In {"key":"a[b"} the depth is 1, as the bracket stands inside a string.
size_t NestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string, while the quote after a double backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // The answer is already "too deep" by then, so the rest of a large text need not be
            // read. The count stops at 33.
            if (deepest > kMaxNesting * 2) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps a stray closing bracket from wrapping the unsigned depth; the
            // parser refuses such text later.
            --depth;
        }
    }
    return deepest;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

template <class T>
void LoadTable(CacheMap<T, int>& map) {
    // A table that already holds rows is left alone, so calling this inside a running game does
    // not reload it.
    if (map.size() == 0) RefDataMgr::Instance().LoadGeneric(map);
}

}  // namespace

// Has to run before SaveSchema::FromTables, since the key families list their keys and ranges from
// these tables. A table left out would make its keys unknown to an import.
void LoadSaveTables() {
    LoadTable(RefFloor::cacheMap);
    LoadTable(RefWorld::cacheMap);
    LoadTable(RefUpgrade::cacheMap);
    LoadTable(RefCEO::cacheMap);
    LoadTable(RefBoost::cacheMap);
    LoadTable(RefShop::cacheMap);
    LoadTable(RefMission::cacheMap);
    LoadTable(RefAchievement::cacheMap);
    LoadTable(RefTask::cacheMap);
}

namespace {

std::string DataDirOf(const HostOptions& options) {
    return options.dataDir.empty() ? platform::DataDir::Default() : options.dataDir;
}

int RefusedCode(const SqliteStore& store) {
    // Exit code 4 means that the save belongs to a newer game, 3 any other refusal; the codes 1
    // and 0 are returned by the callers.
    return store.state() == platform::SaveState::TooNew ? 4 : 3;
}

bool ReadFile(const std::string& path, std::string& text, std::string& why) {
    // The error_code forms are used so that a bad path gives a message instead of an exception.
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        why = "there is no file " + path;
        return false;
    }
    if (!fs::is_regular_file(status)) {
        why = path + " is not a file";
        return false;
    }
    // Checked before reading, so an oversized file is not pulled into memory.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxSaveFileBytes) {
        why = fmt::format("{} is {} bytes; a save file is at most {} bytes", path, size,
                          kMaxSaveFileBytes);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in && !in.eof()) {
        why = "cannot read " + path;
        return false;
    }
    // An empty file gets this far as empty text and is then turned down as not being JSON.
    text = s.str();
    return true;
}

// Opens the save to change it: refused, unreadable or unwritable saves are said on `err`.
// Returns 0 when the store can be written, else the exit code.
int OpenForChange(SqliteStore& store, std::ostream& err) {
    // Asked before savesProgress, because a refused save has exit codes of its own and would
    // otherwise be reported with the general 1.
    if (store.refused()) {
        err << "idle-factory: " << store.problem() << "\n";
        return RefusedCode(store);
    }
    if (!store.savesProgress()) {
        err << "idle-factory: nothing was changed: " << store.problem() << "\n";
        return 1;
    }
    return 0;
}

// Backs up the save about to be replaced; "" (and true) when it holds nothing.
bool BackUpCurrent(SqliteStore& store, std::string& backup, std::ostream& err) {
    backup.clear();
    // There is nothing to lose in an empty save, and the caller sees from the empty name that no
    // backup needs mentioning.
    if (store.size() == 0) return true;
    std::string why;
    backup = SaveBackup::Make(store.dir(), platform::WallClock::Now(), why, SaveProgress);
    if (backup.empty()) {
        err << "idle-factory: nothing was changed: cannot back up the current save (" << why
            << ")\n";
        // Callers must stop on false: without a backup the old save could not be brought back
        // after ReplaceAll.
        return false;
    }
    return true;
}
}  // namespace

std::vector<const SaveKeyGroup*> SaveKeyGroups() {
    // A class that stores keys must have its group here, or its keys are unknown to the schema and
    // a file exported with them is refused on import. The order matters when two families make the
    // same key, as the first one listed keeps it. The pointers refer to the objects behind Keys()
    // and are not owned by the caller.
    return {&CurrencyMgr::Keys(),
            &FactoryInfo::Keys(),
            &FloorInfo::Keys(),
            &FactoryMgr::Keys(),
            &UpgradeInfo::Keys(),
            &CEOInfo::Keys(),
            &CEOMgr::Keys(),
            &BoostInfo::Keys(),
            &BoostTimer::Keys(),
            &OfflineMgr::Keys(),
            &TimeMgr::Keys(),
            &SettingsMgr::Keys(),
            &GuideMgr::Keys(),
            &MissionData::Keys(),
            &MissionInfo::Keys(),
            &AchievementData::Keys(),
            &ShopItemInfo::Keys(),
            &ShopMgr::Keys(),
            &GradeMgr::Keys(),
            &SignMgr::Keys(),
            &TaskInfo::Keys(),
            &AdManager::Keys(),
            &AnalyticsStorageHelper::Keys(),
            &AnalyticsUserIdHelper::Keys()};
}

SaveSchema SaveSchema::FromTables() {
    return FromGroups(SaveKeyGroups());
}

// Asks the families for the concrete keys they make and files the rules by key name. A name made
// twice is logged and noted in m_clashes instead of stopping the build, so a caller can look at
// the clashes afterwards.
SaveSchema SaveSchema::FromGroups(const std::vector<const SaveKeyGroup*>& groups) {
    SaveSchema s;
    std::vector<SaveKeyRow> rows;
    for (const SaveKeyGroup* group : groups) {
        for (const SaveKeyFamily* family : group->families()) {
            // The vector is reused between families; without the clear, the rows of the last one
            // would be entered again and reported as clashes.
            rows.clear();
            family->List(rows);
            for (SaveKeyRow& row : rows) {
                // try_emplace leaves an existing entry as it is, so the first family's rule stays
                // in force, and "it" then points at that earlier entry for the message.
                auto [it, added] =
                    s.m_rules.try_emplace(row.name, Entry{std::move(row.rule), family});
                if (added) continue;
                platform::Log::Error(fmt::format("save key {} is made by both \"{}\" and \"{}\"",
                                                 it->first, it->second.family->pattern(),
                                                 family->pattern()));
                s.m_clashes.push_back(it->first);
            }
        }
    }
    return s;
}

ValueKind SaveSchema::KindOf(std::string_view key) const {
    auto it = m_rules.find(key);
    // Int is only a filler for an unknown key. Ask Knows first, as ReadEntry does, when the
    // difference matters.
    return it == m_rules.end() ? ValueKind::Int : it->second.rule.Kind();
}

// Returns an empty text when the value is fine, else the end of a sentence that the caller starts
// with the key's name.
std::string SaveSchema::Check(std::string_view key, const KeyValueStore::Value& value) const {
    auto it = m_rules.find(key);
    if (it == m_rules.end()) return "is not a key the game reads";
    const Rule& rule = it->second.rule;
    const ValueKind kind = rule.Kind();
    // Compares the variant's index with the enum's number, so the alternatives of Value and the
    // members of ValueKind must stay in the same order. Past this test, std::get below finds the
    // type that the form expects.
    if (static_cast<int>(value.index()) != static_cast<int>(kind))
        return fmt::format("must be of kind {}", KindName(kind));
    switch (rule.form) {
        case Form::Range: {
            const int32_t v = std::get<int32_t>(value);
            // Both ends belong to the range.
            if (v < rule.lo || v > rule.hi)
                return fmt::format("is {}; the game reads {} to {}", v, rule.lo, rule.hi);
            return {};
        }
        case Form::Members: {
            const int32_t v = std::get<int32_t>(value);
            for (int32_t m : rule.members)
                if (m == v) return {};
            std::string list;
            // Names at most 12 members to keep the message short; ", ..." shows that there are
            // more.
            for (size_t i = 0; i < rule.members.size() && i < 12; ++i)
                list += (i ? ", " : "") + std::to_string(rule.members[i]);
            if (rule.members.size() > 12) list += ", ...";
            return fmt::format("is {}; the game reads one of {}", v, list);
        }
        case Form::Float: {
            const float v = std::get<float>(value);
            if (!std::isfinite(v) || v < 0) return "must be a finite number, not negative";
            return {};
        }
        case Form::Money: {
            const std::string& t = std::get<std::string>(value);
            // Length goes first, so a huge text is turned down without being scanned. The digits
            // test that follows also refuses signs, points, exponents and the empty text.
            if (t.size() > kMaxMoneyDigits)
                return fmt::format("is {} characters long; an amount has at most {} digits",
                                   t.size(), kMaxMoneyDigits);
            if (!AllDigits(t))
                return "is \"" + Shown(t) + "\"; an amount is whole-number text (digits only)";
            // Length alone does not settle it: 309 nines fit the limit but lie above 1.8e308, and
            // strtod returns infinity for them.
            if (!std::isfinite(std::strtod(t.c_str(), nullptr)))
                return "is beyond the largest amount the game holds";
            return {};
        }
        case Form::Stamp: {
            const std::string& t = std::get<std::string>(value);
            int64_t v = -1;
            // The order counts. AllDigits rules out a sign and makes sure that from_chars uses up
            // the whole text, and from_chars reports 19 digits that overflow, such as
            // 9999999999999999999, as an error.
            const bool digits = t.size() <= kMaxStampDigits && AllDigits(t) &&
                                std::from_chars(t.data(), t.data() + t.size(), v).ec == std::errc();
            // 0 is "none"; any other moment lies in the clock's range.
            if (!digits || (v != 0 && (v < rule.lo || v > rule.hi)))
                return fmt::format(
                    "is \"{}\"; a moment is 0 (none) or whole seconds from {} to {} ({})", Shown(t),
                    rule.lo, rule.hi, platform::WallClock::SANE_RANGE_TEXT);
            return {};
        }
        case Form::Text: {
            const std::string& t = std::get<std::string>(value);
            if (t.size() > rule.maxLength)
                return fmt::format("is {} bytes long; the game keeps at most {}", t.size(),
                                   rule.maxLength);
            // Read as unsigned, so the bytes of UTF-8 letters, 0x80 and up, pass; as signed
            // characters they would be negative and count as below 0x20.
            for (unsigned char c : t)
                if (c < 0x20 || c == 0x7f) return "holds control characters";
            return {};
        }
    }
    return {};
}

// The frame around the entries is written by hand to get one line per key, and the JSON library
// writes the entry itself with its quoting. A line looks like {"key":"a","kind":"int","value":3}.
// The ordered type keeps key, kind and value in that order.
std::string ExportSaveText(const KeyValueStore& store, int schemaVersion) {
    using Ordered = nlohmann::ordered_json;
    // One key a line, so that a value is easy to find and edit.
    std::string text =
        fmt::format("{{\n  \"format\": \"{}\",\n  \"schema_version\": {},\n  \"keys\": [",
                    kFormatName, schemaVersion);
    bool first = true;
    for (const std::string& key : store.Keys()) {
        const ValueKind kind = store.KindOf(key).value_or(ValueKind::Int);
        Ordered entry;
        entry["key"] = key;
        entry["kind"] = KindName(kind);
        switch (kind) {
            case ValueKind::Int:
                // Dereferenced without a test, because the kind was just taken from the same
                // store; the float and string cases rely on this too.
                entry["value"] = *store.GetInt(key);
                break;
            case ValueKind::Float: {
                // Widening to double is exact, so import gets the same float back when it narrows
                // the number again. 0.1f is written as 0.10000000149011612.
                const float f = *store.GetFloat(key);
                // JSON has no NaN or infinity; such a value is written as null and refused back.
                entry["value"] =
                    std::isfinite(f) ? Ordered(static_cast<double>(f)) : Ordered(nullptr);
                break;
            }
            case ValueKind::String:
                entry["value"] = *store.FindString(key);
                break;
        }
        // Bytes that are not UTF-8 are replaced rather than failing the export.
        text += (first ? "\n    " : ",\n    ") +
                entry.dump(-1, ' ', false, Ordered::error_handler_t::replace);
        first = false;
    }
    // With no keys the bracket is closed on its own line as "keys": [], otherwise on a new line
    // below the last entry.
    text += first ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

namespace {

// The problems found in one file: the first kMaxProblems named, the rest counted.
class Problems {
public:
    void Add(std::string problem) {
        if (m_named.size() < kMaxProblems)
            m_named.push_back(std::move(problem));
        else
            ++m_more;
    }
    bool empty() const { return m_named.empty(); }
    // One problem as it stands; several as a count and a list.
    std::string Text() const {
        if (m_named.size() == 1 && m_more == 0) return m_named.front();
        // The count covers the unnamed ones as well: 25 problems give "25 problems:", 20 lines and
        // "and 5 more".
        std::string text = fmt::format("{} problems:", m_named.size() + m_more);
        for (const std::string& p : m_named) text += "\n  " + p;
        if (m_more > 0) text += fmt::format("\n  and {} more", m_more);
        return text;
    }

private:
    std::vector<std::string> m_named;
    size_t m_more = 0;
};

// Refuses a file too large or nested too deep to parse.
bool CheckSizeAndNesting(std::string_view text, std::string& why) {
    // Tested here again although ReadFile has a limit, because ParseSaveText can be given text
    // from elsewhere.
    if (text.size() > kMaxSaveFileBytes) {
        why = fmt::format("the file is {} bytes; a save file is at most {}", text.size(),
                          kMaxSaveFileBytes);
        return false;
    }
    // NestingDepth gives up at 33, so past 32 the exact depth is not known and the message says
    // "more than 32".
    if (const size_t depth = NestingDepth(text); depth > kMaxNesting) {
        why = fmt::format("the file nests {} levels deep; a save file nests at most {}",
                          depth > kMaxNesting * 2 ? fmt::format("more than {}", kMaxNesting * 2)
                                                  : std::to_string(depth),
                          kMaxNesting);
        return false;
    }
    return true;
}

// Parses the JSON text; members named twice in one object (which would read as the last one)
// are refused.
bool ParseJson(std::string_view text, Json& doc, std::string& why) {
    // A stack with one set of names for each object still open. The same name in two different
    // objects is fine: the entries of "keys" all have a "key".
    std::vector<std::set<std::string>> members;
    std::string duplicate;
    const Json::parser_callback_t noteMembers = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                members.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!members.empty()) members.pop_back();
                break;
            case Json::parse_event_t::key:
                // At this event "parsed" holds the member's name. insert reports false for a name
                // already in the innermost object, and the first such name is kept for the
                // message.
                if (!members.empty() && parsed.is_string() &&
                    !members.back().insert(parsed.get<std::string>()).second && duplicate.empty())
                    duplicate = parsed.get<std::string>();
                break;
            default:
                break;
        }
        // True keeps the element; false would drop it from the document.
        return true;
    };
    // out_of_range derives from Json::exception, so its handler has to stand before the general
    // one to be reached.
    try {
        doc = Json::parse(text.begin(), text.end(), noteMembers);
    } catch (const Json::out_of_range& e) {
        // A number beyond what a double holds (1e400): no value of the game is that large.
        why = std::string("a number in the file is too large: ") + e.what();
        return false;
    } catch (const Json::exception& e) {
        why = std::string("not a JSON file: ") + e.what();
        return false;
    }
    // Looked at after a full parse, so a syntax error is reported in preference to a doubled name.
    if (!duplicate.empty()) {
        why = "the member \"" + Shown(duplicate) + "\" is named twice in one object";
        return false;
    }
    return true;
}

// The top of the file: only "format" (this game's), "schema_version" (this game's) and "keys".
void CheckHeader(const Json& doc, Problems& problems) {
    // Adds what it finds and goes on, so one run can name the faults of the header together with
    // those of the entries.
    for (const auto& [name, item] : doc.items()) {
        if (name != "format" && name != "schema_version" && name != "keys")
            problems.Add("unknown entry \"" + Shown(name) + "\" at the top of the file");
    }
    if (auto f = doc.find("format"); f == doc.end())
        problems.Add(std::string("\"format\" is missing; it must be \"") + kFormatName + "\"");
    else if (!f->is_string() || *f != kFormatName)
        problems.Add(std::string("\"format\" must be \"") + kFormatName + "\"");
    const int expected = platform::SaveFormat::Game().version;
    // The number has to be written as an integer: a version given as text, or with a decimal
    // point, is refused even if its value matches.
    auto version = doc.find("schema_version");
    if (version == doc.end())
        problems.Add("\"schema_version\" is missing");
    else if (!version->is_number_integer() || *version != expected)
        problems.Add(fmt::format("\"schema_version\" is {}; this game reads {}",
                                 Shown(version->dump()), expected));
}

// The entry's value as the kind the game reads; false (with the problem) when it is not one.
bool ReadValue(const Json& value, ValueKind wanted, const std::string& label, Problems& problems,
               KeyValueStore::Value& v) {
    switch (wanted) {
        case ValueKind::Int:
            // Unsigned numbers are compared as unsigned first: 18446744073709551615 read as
            // int64_t would be -1 and slip through. 3000000000 is refused by the same test, being
            // above 2147483647; the signed branch handles negative numbers.
            if (!value.is_number_integer() ||
                (value.is_number_unsigned() &&
                 value.get<uint64_t>() >
                     static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) ||
                (!value.is_number_unsigned() &&
                 (value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                  value.get<int64_t>() > std::numeric_limits<int32_t>::max()))) {
                problems.Add(label + " must hold a 32-bit whole number, not " +
                             Shown(value.dump()));
                return false;
            }
            v = static_cast<int32_t>(value.get<int64_t>());
            return true;
        case ValueKind::Float: {
            // The finite test is made on the float, not the double: 1e39 is finite as a double but
            // becomes infinite as a float. NaN stands in for a value that is not a number, such as
            // the null an export writes for infinity.
            const double d = value.is_number() ? value.get<double>() : std::nan("");
            if (!value.is_number() || !std::isfinite(static_cast<float>(d))) {
                problems.Add(label + " must hold a finite number, not " + Shown(value.dump()));
                return false;
            }
            v.emplace<float>(static_cast<float>(d));
            return true;
        }
        case ValueKind::String:
            if (!value.is_string()) {
                problems.Add(label + " must hold a string, not " + Shown(value.dump()));
                return false;
            }
            v.emplace<std::string>(value.get<std::string>());
            return true;
    }
    return false;
}

// One {"key", "kind", "value"} entry: a key the game reads, listed once, of its kind, with a
// value the game accepts there. Appends it to `rows` when it is all that.
void ReadEntry(const Json& entry, size_t index, const SaveSchema& schema,
               std::set<std::string, std::less<>>& seen, Problems& problems,
               SaveBackup::Rows& rows) {
    // Problems name the entry by its index until its key has been read, and by the key from then
    // on.
    const std::string where = fmt::format("keys[{}]", index);
    if (!entry.is_object()) {
        problems.Add(where + " is not an object");
        return;
    }
    // An unknown member does not end the checks at once, so a doubled or unknown key in the same
    // entry is still reported. The entry is dropped further down.
    bool shapeOk = true;
    for (const auto& [name, item] : entry.items()) {
        if (name != "key" && name != "kind" && name != "value") {
            problems.Add(where + ": unknown entry \"" + Shown(name) + "\"");
            shapeOk = false;
        }
    }
    auto k = entry.find("key"), kind = entry.find("kind"), value = entry.find("value");
    if (k == entry.end() || !k->is_string()) {
        problems.Add(where + ": \"key\" must be a string");
        return;
    }
    const std::string& key = k->get_ref<const std::string&>();
    const std::string label = "key \"" + Shown(key) + "\"";
    if (key.size() > kMaxKeyLength) {
        problems.Add(label + fmt::format(" is {} bytes long; no key of the game is longer than {}",
                                         key.size(), kMaxKeyLength));
        return;
    }
    // Noted before the remaining checks, so a second listing is found even when the first one was
    // itself refused.
    if (!seen.insert(key).second) {
        problems.Add(label + " is listed twice");
        return;
    }
    if (!schema.Knows(key)) {
        problems.Add(label + " is not a key the game reads");
        return;
    }
    if (!shapeOk) return;
    if (kind == entry.end() || !kind->is_string() ||
        (*kind != "int" && *kind != "float" && *kind != "string")) {
        problems.Add(label + ": \"kind\" must be \"int\", \"float\" or \"string\"");
        return;
    }
    // The schema decides the type and the file's "kind" merely has to agree with it, so a file
    // cannot change the type under which a key is stored.
    const ValueKind wanted = schema.KindOf(key);
    if (*kind != KindName(wanted)) {
        problems.Add(label + " has kind " + kind->get<std::string>() + "; the game reads it as " +
                     KindName(wanted));
        return;
    }
    if (value == entry.end()) {
        problems.Add(label + ": \"value\" is missing");
        return;
    }
    KeyValueStore::Value v;
    // ReadValue has already added the problem, so adding one here would count it twice.
    if (!ReadValue(*value, wanted, label, problems, v)) return;
    // ReadValue made sure that the value fits its type; this asks whether this key accepts it, for
    // instance within its range.
    if (std::string bad = schema.Check(key, v); !bad.empty()) {
        problems.Add(label + " " + bad);
        return;
    }
    rows.emplace_back(key, std::move(v));
}
}  // namespace

bool ParseSaveText(std::string_view text, const SaveSchema& schema, SaveBackup::Rows& rows,
                   std::string& why) {
    // Cleared here and again on failure, so the caller gets either the full set of rows or none,
    // not the good part of a bad file.
    rows.clear();
    Json doc;
    // The cheap checks of size and depth come first, to spare the parser a text it should not take
    // on. These steps stop at the first fault, while the later ones gather theirs in Problems.
    if (!CheckSizeAndNesting(text, why) || !ParseJson(text, doc, why)) return false;
    if (!doc.is_object()) {
        why = "the file must hold one JSON object with \"format\", \"schema_version\" and \"keys\"";
        return false;
    }
    Problems problems;
    CheckHeader(doc, problems);
    if (auto keys = doc.find("keys"); keys == doc.end() || !keys->is_array()) {
        problems.Add("\"keys\" must be a list of {\"key\", \"kind\", \"value\"} entries");
    } else {
        std::set<std::string, std::less<>> seen;
        size_t index = 0;
        for (const Json& entry : *keys) ReadEntry(entry, index++, schema, seen, problems, rows);
    }
    if (problems.empty()) return true;
    rows.clear();
    why = problems.Text();
    return false;
}

int RunExportSave(const HostOptions& options, const std::string& file, std::ostream& out,
                  std::ostream& err) {
    const std::string dir = DataDirOf(options);
    // Read without locking, so that a running game can be exported too.
    auto store = std::make_unique<SqliteStore>(dir, SqliteStore::Mode::ReadOnly);
    // A game killed mid-write leaves a journal (-wal, or -journal without WAL) that only a
    // writer can recover: then the save is opened as the game opens it (when no game holds it).
    auto journal = [&](const char* side) {
        std::error_code ec;
        // A missing file sets ec and an empty one has size 0; both mean that there is nothing to
        // recover.
        const uintmax_t size = fs::file_size(dir + "/" + SqliteStore::FileName + side, ec);
        return !ec && size > 0;
    };
    if (store->state() == platform::SaveState::NotLoaded &&
        (journal("-wal") || journal("-journal"))) {
        // The read-only store is closed before the new one is built. A plain assignment would
        // build the second while the first still had the save open.
        store.reset();
        store = std::make_unique<SqliteStore>(dir);
        // Opening for writing sets a damaged file aside, so what the store now holds is not the
        // player's save and must not be exported as if it were.
        if (!store->damagedPath().empty()) {
            err << "idle-factory: nothing was exported: " << store->problem() << "\n";
            return 1;
        }
    }
    if (store->refused()) {
        err << "idle-factory: " << store->problem() << "\n";
        return RefusedCode(*store);
    }
    // Either opening may have led here, so both the read-only and the writable state are accepted.
    if (store->state() != platform::SaveState::ReadOnly &&
        store->state() != platform::SaveState::Saving) {
        err << "idle-factory: cannot export the save: " << store->problem() << "\n";
        return 1;
    }
    const std::string text = ExportSaveText(*store, platform::SaveFormat::Game().version);
    // Just the JSON goes to the output in this case, without the closing message, so that it can
    // be piped into a file or another program.
    if (file == "-") {
        out << text;
        return 0;
    }
    std::string why;
    // The data folder is passed along so that the export cannot be aimed at the save's own files.
    if (!platform::OutputFile::Write(file, text, dir, why)) {
        err << "idle-factory: nothing was exported: " << why << "\n";
        return 1;
    }
    out << "idle-factory: exported " << store->size() << " keys of " << store->path() << " to "
        << file << "\n";
    return 0;
}

int RunImportSave(const HostOptions& options, const std::string& file, std::ostream& out,
                  std::ostream& err) {
    std::string text, why;
    if (!ReadFile(file, text, why)) {
        err << "idle-factory: nothing was changed: " << why << "\n";
        return 1;
    }
    // Must be set before the tables are loaded, as they are read from below this folder.
    platform::Resources::SetRoot(FindContentRoot(options.contentDir));
    // The tables give the keys and ranges; their loading lines are noise here, problems are not.
    platform::Log::SetMinStderrLevel(platform::LogLevel::Warning);
    LoadSaveTables();
    platform::Log::SetMinStderrLevel(platform::LogLevel::Info);
    const SaveSchema schema = SaveSchema::FromTables();
    SaveBackup::Rows rows;
    if (!ParseSaveText(text, schema, rows, why)) {
        err << "idle-factory: " << file << " was not imported, nothing was changed: " << why
            << "\n";
        return 1;
    }
    // Opened for writing only after the whole file was accepted, so a bad import does not even
    // touch the data folder's save.
    SqliteStore store(DataDirOf(options));
    if (int code = OpenForChange(store, err)) return code;
    std::string backup;
    // The last step before the rows are replaced. Its failure ends the import with the old save
    // still in place.
    if (!BackUpCurrent(store, backup, err)) return 1;
    if (!SaveBackup::ReplaceAll(store, rows, why)) {
        err << "idle-factory: " << why << "\n";
        return 1;
    }
    out << "idle-factory: imported " << rows.size() << " keys from " << file << " into "
        << store.path();
    if (!backup.empty()) out << "; the save before is kept as " << backup;
    out << "\n";
    return 0;
}

int RunRestoreBackup(const HostOptions& options, int n, std::ostream& out, std::ostream& err) {
    const std::string dir = DataDirOf(options);
    const std::vector<SaveBackup::File> files = SaveBackup::List(dir);
    if (files.empty()) {
        err << "idle-factory: there is no backup in " << SaveBackup::Folder(dir) << "\n";
        return 1;
    }
    // Tested for less than 1 before the cast, since a negative number would become a very large
    // one. With three backups the text reads "there are 3 backups in", with one "there is 1 backup
    // in".
    if (n < 1 || static_cast<size_t>(n) > files.size()) {
        err << "idle-factory: there " << (files.size() == 1 ? "is 1 backup" : "are ")
            << (files.size() == 1 ? "" : std::to_string(files.size()) + " backups") << " in "
            << SaveBackup::Folder(dir) << "; --restore-backup takes 1 (the newest) to "
            << files.size() << "\n";
        return 1;
    }
    // Counted from 1 with the newest first, so 1 is element 0.
    const SaveBackup::File& chosen = files[static_cast<size_t>(n - 1)];
    SaveBackup::Rows rows;
    std::string why;
    // Read into memory before the current save is backed up: a new backup may push an old one out,
    // and the chosen file could be the one to go.
    if (!SaveBackup::Read(chosen.path, rows, why)) {
        err << "idle-factory: nothing was changed: the backup " << chosen.name
            << " cannot be restored (" << why << ")\n";
        return 1;
    }
    SqliteStore store(dir);
    if (int code = OpenForChange(store, err)) return code;
    std::string backup;
    if (!BackUpCurrent(store, backup, err)) return 1;
    if (!SaveBackup::ReplaceAll(store, rows, why)) {
        err << "idle-factory: " << why << "\n";
        return 1;
    }
    out << "idle-factory: restored the backup " << chosen.name << " (" << rows.size()
        << " keys) into " << store.path();
    if (!backup.empty()) out << "; the save before is kept as " << backup;
    out << "\n";
    return 0;
}

// Puts one number on a save so that backups can be compared. A floor at level 30 with prestige
// level 2 adds 30 + 2 * MAX_FLOOR_LEVEL, so a prestige that set the level back does not look like
// lost progress.
double SaveProgress(const SaveBackup::Rows& rows) {
    double progress = 0.0, minutes = 0.0;
    for (const auto& [key, value] : rows) {
        const auto* v = std::get_if<int32_t>(&value);
        // Values of other kinds, zeros and negative numbers add nothing, so a bad value cannot
        // pull the sum down.
        if (!v || *v <= 0) continue;
        if (FloorInfo::FLOOR_LEVEL.Matches(key))
            progress += *v;
        else if (FloorInfo::FLOOR_PRESTIGE_LEVEL.Matches(key))
            progress += static_cast<double>(*v) * FactoryInfo::MAX_FLOOR_LEVEL;
        else if (key == TimeMgr::COUNT_MINUTE_KEY.Name())
            minutes = *v;
    }
    // Minutes played only break ties between games of the same levels.
    return progress + minutes / (static_cast<double>(SaveBounds::MAX_COUNT) + 1.0);
}

void HostBackups::Start(SqliteStore& store) {
    // Play time counts anew from here, also when Advance calls this later on.
    m_playSinceBackup = 0.0;
    // A save loaded only on the host's second try is copied after the first frame.
    m_started = store.savesProgress();
    if (!m_started) return;
    // The save holds no game: it was missing, empty (no key at all: a started game always has
    // some) or damaged (kept aside by the store).
    const bool damaged = !store.damagedPath().empty();
    if (store.size() == 0) {
        std::vector<std::string> skipped;
        std::optional<SaveBackup::File> good;
        SaveBackup::Rows rows;
        // Goes from the newest to the oldest and stops at the first backup that can be read and
        // holds keys. One that reads well but is empty is passed over without a note.
        for (const SaveBackup::File& file : SaveBackup::List(store.dir())) {
            std::string why;
            if (!SaveBackup::Read(file.path, rows, why)) {
                skipped.push_back(file.name + ": " + why);
            } else if (!rows.empty()) {
                good = file;
                // Leaving the loop here keeps this file's content in rows, which ReplaceAll writes
                // below without reading the file again.
                break;
            }
        }
        if (good) {
            for (const std::string& s : skipped)
                platform::Log::Warning("save: skipped the backup " + s);
            std::string why;
            if (SaveBackup::ReplaceAll(store, rows, why)) {
                m_restored = good->path;
                if (damaged) {
                    m_note = "The save file was damaged. It was kept as " + store.damagedPath() +
                             " and the newest good backup, " + good->name + ", was restored.";
                    platform::Log::Warning("save: restored the backup " + good->path +
                                           " over the damaged save (kept as " +
                                           store.damagedPath() + ")");
                } else {
                    m_note = "The save file was missing or empty. The newest good backup, " +
                             good->name + ", was restored.";
                    platform::Log::Warning("save: restored the backup " + good->path + " as " +
                                           store.path() + " was missing or empty");
                }
                return;  // the backup itself is the start's copy
            }
            platform::Log::Error("save: cannot restore the backup " + good->path + ": " + why);
            return;
        }
        if (damaged)
            platform::Log::Warning("save: no good backup in " + SaveBackup::Folder(store.dir()) +
                                   " to restore over the damaged save; a new save was started");
    }
    // Reached with a save that holds keys, which gets its copy for this start, or with an empty
    // one and no good backup, for which Make does nothing.
    Make(store);
}

// Called with the seconds played since the last call. It does the quick parts itself, namely the
// commit and the bookkeeping, and leaves the copying to a thread. One copy runs at a time.
void HostBackups::Advance(SqliteStore& store, double seconds) {
    if (!store.savesProgress()) return;
    // This is the second try: the store could not save when the host started but can now, so the
    // start's restore or copy is made up for.
    if (!m_started) {
        Start(store);
        return;
    }
    // The flag is the last thing the thread sets, so the join inside Wait returns almost at once
    // and does not hold up the frame.
    if (m_copy.joinable() && m_copyDone) Wait();
    m_playSinceBackup += seconds;
    // While a copy is still running the time goes on adding up, so an overdue copy starts on the
    // first call after the running one was joined.
    if (m_playSinceBackup < SaveBackup::PlaySecondsBetween || m_copy.joinable()) return;
    m_playSinceBackup = 0.0;
    // Has to come before the thread starts, or the copy would miss what was not yet written to the
    // file.
    store.Commit();
    // The copy reads the committed file on a connection of its own, beside the frames.
    if (store.size() == 0) return;
    // Reset before the thread exists. Left true from the last copy, it would make the next call
    // join a copy that is still at work and stall the frame.
    m_copyDone = false;
    // The folder and the time are taken here and handed over by value, so the thread does not use
    // the store. It does use this object, which must stay in place until the thread is joined.
    m_copy = std::thread([this, dir = store.dir(), now = platform::WallClock::Now()] {
        // The path and the reason belong to the thread until it is joined; Wait reads them after
        // the join.
        m_copyPath = SaveBackup::Make(dir, now, m_copyWhy, SaveProgress);
        m_copyDone = true;
    });
}

void HostBackups::Wait() {
    // Without this test, joining when no copy was started would throw. Called while a copy is
    // running, Wait blocks until it has ended.
    if (!m_copy.joinable()) return;
    m_copy.join();
    Report(m_copyPath, m_copyWhy);
    // Emptied so that the next copy does not start with the last one's path or reason.
    m_copyPath.clear();
    m_copyWhy.clear();
}

void HostBackups::Report(const std::string& path, const std::string& why) {
    // An empty path is how SaveBackup::Make tells that it failed, and the reason is then in why.
    // The game plays on after a failed backup, so this is logged as a warning.
    if (path.empty())
        platform::Log::Warning("save: no backup was made: " + why);
    else
        platform::Log::Info("save: backup " + path);
}

void HostBackups::Make(SqliteStore& store) {
    // A save that holds nothing yet (a first start) would only push older backups out.
    if (store.size() == 0) return;
    std::string why;
    // Runs on the calling thread, unlike the copies during play, so it is finished when Start
    // returns.
    const std::string path =
        SaveBackup::Make(store.dir(), platform::WallClock::Now(), why, SaveProgress);
    Report(path, why);
}

}  // namespace game
