/*
 * Checks the game's data tables and interface templates under a content root and collects what
 * would break or mislead the game as errors and warnings. Run loads every table first, then runs
 * checks that compare the tables with each other, adds the template checks and sorts the result by
 * file and line. CheckFloors has to come before the world, map and mission checks, because it
 * fills the list of factories they look up. Load notes unreadable cells so that Member does not
 * report the same cell twice. RunAndPrint prints the problems and turns them into an exit status.
 */
#include "app/ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "app/GameHost.h"
#include "app/TemplateCheck.h"
#include "config/D2TableMgr.h"
#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefMission.h"
#include "config/RefProduct.h"
#include "config/RefShop.h"
#include "config/RefSign.h"
#include "config/RefSpin.h"
#include "config/RefTask.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefTipNews.h"
#include "config/RefUnits.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "shell/NumberText.h"
#include "shell/TextTrim.h"

namespace game {
namespace {
// The highest level CheckProducts wants a row for; levels start at 1.
constexpr int kMaxFloorLevel = 25;
constexpr int kFloorsPerFactory = 10;
// Index expected of the first world row; each later row counts up by one.
constexpr int kFirstWorld = 100;

// Joins the names of an enum for an error text: "A or B", or "A, B or C" with three. The E{}
// passed on serves only to pick the overload for this enum.
template <class E>
std::string MemberList() {
    std::string text;
    const auto entries = EnumEntriesOf(E{});
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += i + 1 == entries.size() ? " or " : ", ";
        text += entries[i].name;
    }
    return text;
}

// One table as read by the check: the parsed rows, the records and where each came from.
template <class T>
struct Table {
    // Path relative to the content root, as it is printed in the problems and used for sorting
    // them.
    std::string file;
    // Set once the file has been read, even if it has no rows. Checks that look into another table
    // ask for this first, so one missing file does not turn into an error for every row that
    // refers to it.
    bool present = false;
    ParsedTable parsed;
    CacheMap<T> map;

    // File line of a record (its row counter runs from 3 over the accepted rows).
    int LineOf(const T& record) const {
        const size_t i = static_cast<size_t>(record.line - 3);
        return record.line >= 3 && i < parsed.size() ? parsed.rows()[i].fileLine : 0;
    }
    int LineOfKey(int key) const {
        const T* r = map.Find(key);
        return r ? LineOf(*r) : 0;
    }
};
}  // namespace

std::string ContentProblem::Text() const {
    std::string where = line > 0 ? fmt::format("{}:{}", file, line) : file;
    return fmt::format("{}: {}: {}", where, error ? "error" : "warning", message);
}

ContentCheck::ContentCheck(std::string contentRoot) : m_root(std::move(contentRoot)) {}

// Counted anew from the problem list on each call, so it is right at any point of a run.
int ContentCheck::errors() const {
    return static_cast<int>(
        std::count_if(m_problems.begin(), m_problems.end(), [](auto& p) { return p.error; }));
}
int ContentCheck::warnings() const {
    return static_cast<int>(m_problems.size()) - errors();
}

// Holds the loaded tables for one run. As a nested type it may write to the owner's private
// problem list and table count, so nothing has to be copied back when it goes away.
struct ContentCheck::Impl {
    explicit Impl(ContentCheck& owner) : self(owner) {}
    ContentCheck& self;

    Table<RefFloor> floor;
    Table<RefProduct> product;
    Table<RefUnits> units;
    Table<RefWorld> world;
    Table<game::RefMap> map;
    Table<RefCEO> ceo;
    Table<RefCEOSkill> ceoskill;
    Table<RefBoost> boost;
    Table<RefShop> shop;
    Table<RefMission> mission;
    Table<RefSpin> spin;
    Table<RefUpgrade> upgrade;
    Table<RefAchievement> achievement;
    Table<RefTipGift> tipgift;
    Table<RefTipGuide> tipguide;
    Table<RefTipNews> tipnews;
    Table<RefSign> sign;
    Table<RefTask> task;

    // Cells already reported as unreadable: (file, line, column).
    std::set<std::tuple<std::string, int, std::string>> badCells;

    // Factories in order of first appearance in the floor table, and the line of that row.
    std::vector<int> factoryIds;
    // Doubles as the set of known factories, which IsFactory asks. Use [] only with ids taken from
    // factoryIds: an unknown id would be inserted, and the factory would then seem to exist.
    std::map<int, int> factoryLine;

    void Error(const std::string& file, int line, std::string message) {
        self.m_problems.push_back({true, file, line, std::move(message)});
    }
    void Warning(const std::string& file, int line, std::string message) {
        self.m_problems.push_back({false, file, line, std::move(message)});
    }

    // Every list's row template in the interface templates names a child path: not empty, no
    // empty, "." or ".." part (a list without rows would show nothing, silently).
    void CheckListTemplates() {
        namespace fs = std::filesystem;
        // The error code keeps the directory walk from throwing. Without a ui folder the loop
        // simply does not run, and an error on the way ends the walk with the files found so far.
        std::error_code ec;
        const fs::path ui = fs::path(self.m_root) / "ui";
        std::vector<fs::path> files;
        for (fs::recursive_directory_iterator it(ui, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
        // A directory walk has no fixed order; sorting makes two runs over the same content report
        // alike.
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            std::ifstream in(path, std::ios::binary);
            // The last argument turns exceptions off, so broken JSON comes back as a discarded
            // value.
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            if (doc.is_discarded()) continue;  // the template loader reports it
            const std::string file = path.lexically_relative(self.m_root).string();
            // Walks the document with its own stack instead of recursion. The pointers stay good
            // because `doc` is const and outlives the loop.
            std::vector<const nlohmann::json*> todo = {&doc};
            while (!todo.empty()) {
                const nlohmann::json* j = todo.back();
                todo.pop_back();
                if (j->is_object()) {
                    auto type = j->find("type");
                    if (type != j->end() && *type == "RecyclingList") {
                        auto t = j->find("template");
                        // A list with no template, or one that is not text, is checked as
                        // "Content/Item", which passes.
                        const std::string name =
                            t != j->end() && t->is_string() ? t->get<std::string>() : "Content/Item";
                        if (std::string why = UnsafeChildPath(name); !why.empty())
                            Error(file, 0,
                                  fmt::format("list row template \"{}\" {}", platform::CutForLog(name, 40),
                                              why));
                    }
                }
                // Objects and arrays are both opened, also below a list that was just checked, so
                // lists inside lists are found. For an object the loop visits the values.
                if (j->is_structured())
                    for (const auto& item : *j) todo.push_back(&item);
            }
        }
    }
    // Returns the end of the sentence for the error message, or "" when the path is fine.
    static std::string UnsafeChildPath(std::string_view path) {
        if (path.empty()) return "is empty; it must name the row's child path";
        if (path.front() == '/') return "is absolute; it must name a child path";
        size_t start = 0;
        // The <= matters for a slash at the end: "Content/" leaves start at 8, the size of the
        // text, and the last round sees an empty part. Without such a slash the last part ends at
        // the size, start becomes size + 1, and the loop stops.
        while (start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string_view part = path.substr(start, slash - start);
            // In "Content//Item" the second round starts at 8 and finds the next slash at 8 too,
            // so the part is empty and the path is refused.
            if (part.empty() || part == "." || part == "..")
                return "has an empty, \".\" or \"..\" part; it must name a child path";
            start = slash + 1;
        }
        return {};
    }

    template <class E, class T>
    void Member(const Table<T>& t, const T& r, std::string_view column, E value) {
        // Load has already reported this cell as unreadable; the value left in the record says
        // nothing new. The key must be built as Load builds it: same file text, same file line,
        // same column name.
        if (badCells.count({t.file, t.LineOf(r), std::string(column)})) return;
        if (!EnumIsDefined(value))
            Error(t.file, t.LineOf(r),
                  fmt::format("column \"{}\": {} is not a {} (expected {})", column,
                              EnumValue(value), EnumTypeName<E>(), MemberList<E>()));
    }

    // `empty`: what the game lacks when the table has no rows.
    template <class T>
    void Load(Table<T>& t, bool required, std::string_view empty) {
        // `required` decides how a lack is reported: a required table is an error when missing or
        // without rows, an optional one is passed over when missing and gets a warning when it has
        // no rows.
        const std::string name = TableNameOf<T>();
        t.file = "refdata/" + name + ".tsv";
        const std::filesystem::path path =
            std::filesystem::path(self.m_root) / "refdata" / (name + ".tsv");
        // The game reads only what stays inside the content root.
        const std::string refusal =
            platform::Resources::Refusal(self.m_root, "refdata/" + name, ".tsv");
        // Returning here leaves `present` false and the map empty, which is the state the message
        // describes for the game.
        if (!refusal.empty()) {
            Error(t.file, 0,
                  fmt::format("the file {} (a link to a file elsewhere); the game refuses it, so "
                              "the table stays empty",
                              refusal));
            return;
        }
        std::error_code ec;
        // The overload with an error code does not throw. A folder with the table's name counts as
        // missing too.
        if (!std::filesystem::is_regular_file(path, ec)) {
            if (required)
                Error(t.file, 0, "missing; the table stays empty and every lookup in it fails");
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Set before the text is parsed: a file full of mistakes still counts as read, and the
        // checks that depend on it still run.
        t.present = true;
        ++self.m_tablesRead;
        t.parsed = D2TableMgr::LoadTableByText(name, text.str(), 2, 3);
        for (const TableIssue& issue : t.parsed.issues) Error(t.file, issue.line, issue.message);

        // Columns the record reads: a probe on an empty row names them all.
        std::vector<TableIssue> sink;
        // The sink is shared by all record types and points to a local here. Every path from this
        // line has to reach the reset to nullptr below, so an early return in between would leave
        // it pointing to a dead vector.
        RefBase::issueSink = &sink;
        {
            T probe;
            TableRow empty;
            probe.LoadByLine(empty, 0);
            probe.ClearData();
        }
        std::vector<std::string> expected;
        // Other kinds of issue from the probe say nothing about the table and are left out.
        for (const TableIssue& issue : sink)
            if (issue.kind == TableIssue::Kind::MissingColumn) expected.push_back(issue.column);
        // Drops the probe's issues, so that the sink holds only those of the real rows when it is
        // read again.
        sink.clear();
        if (t.parsed.fieldFileLine == 0) {
            // If the parser has reported something itself, that message already explains the lack
            // of a field line.
            if (t.parsed.issues.empty())
                Error(t.file, 0, "no field line (line 2 must name the columns)");
        } else {
            for (const std::string& column : expected)
                if (std::find(t.parsed.columns.begin(), t.parsed.columns.end(), column) ==
                    t.parsed.columns.end())
                    Error(t.file, t.parsed.fieldFileLine,
                          fmt::format("column \"{}\" is missing; every row reads its default",
                                      column));
        }

        // Keys: whole numbers, each once.
        const std::string keyName(T::KeyName);
        // Done on the parsed rows before the map is filled, because the map keeps one record for a
        // key and duplicates could no longer be seen there.
        std::map<int, int> firstLine;
        for (const auto& entry : t.parsed) {
            const std::string* cell = entry.row.Find(keyName);
            if (!cell) continue;  // reported as a missing column
            auto key = NumberText::ParseInt32(*cell);
            if (!key) {
                Error(t.file, entry.fileLine,
                      fmt::format("key \"{}\" is not a whole number; the row is stored under key 0",
                                  *cell));
                // Carries on with the key the row will really get: after a row with key "x", a row
                // with key 0 is reported as a duplicate as well.
                key = 0;
            }
            // try_emplace keeps the first line seen, so a third row with the same key also names
            // the first one.
            auto [it, added] = firstLine.try_emplace(*key, entry.fileLine);
            if (!added)
                Error(t.file, entry.fileLine,
                      fmt::format("duplicate key {} (also on line {}); this later row replaces the "
                                  "earlier one",
                                  *key, it->second));
        }

        // The sink is still set, so reading the real rows collects their bad values with the row
        // counter as line.
        D2TableMgr::LoadByTable(t.map, t.parsed);
        RefBase::issueSink = nullptr;
        for (const TableIssue& issue : sink) {
            // Missing columns were reported once for the whole table above and would only repeat
            // here.
            if (issue.kind != TableIssue::Kind::BadValue) continue;
            // The same step from row counter to file line as in LineOf, but starting from the
            // issue, since a record replaced by a duplicate is no longer in the map.
            const size_t i = static_cast<size_t>(issue.line - 3);
            const int line =
                issue.line >= 3 && i < t.parsed.size() ? t.parsed.rows()[i].fileLine : 0;
            Error(t.file, line, issue.message);
            // Remembered for Member, which would otherwise complain about the same cell a second
            // time.
            badCells.insert({t.file, line, issue.column});
        }
        // Reached only for a file that was read; a missing or refused one has returned above.
        if (t.map.empty()) {
            const std::string message = fmt::format("no rows; {}", empty);
            if (required)
                Error(t.file, 0, message);
            else
                Warning(t.file, 0, message);
        }
    }

    // The order of these calls does not matter, but all of them must come before the checks, which
    // look from one table into another.
    void LoadAll() {
        Load(floor, true, "no factory has a floor, so not even factory 1 can start");
        Load(product, true, "every floor level falls back to speed 0.55");
        Load(units, true,
             "amounts of a thousand and more are shown without a unit (772.8K reads 772.8)");
        Load(world, true, "no worlds; a new game starts in world 100");
        Load(map, true, "no factory has a template to show");
        Load(ceo, true, "no CEO can be hired");
        Load(ceoskill, true, "no CEO skill has an effect");
        Load(boost, true, "no boost item can be granted or started");
        Load(shop, true, "the shop is empty");
        Load(mission, true, "only generated missions are offered");
        Load(spin, true, "the lucky wheel has no sectors and cannot be drawn");
        Load(upgrade, true, "there is nothing to research");
        Load(achievement, true, "there are no achievements to reach");
        Load(tipgift, true, "no cash gift or treasure chest tip comes");
        Load(tipguide, true, "no guide tip comes");
        Load(tipnews, true, "no news tip comes");
        // Not loaded by the game at start-up: checked when present.
        Load(sign, false, "the sign-in rewards are empty");
        Load(task, false, "there are no tasks");
    }

    // Gives an answer only after CheckFloors has filled factoryLine; before that no factory
    // exists.
    bool IsFactory(int id) const { return factoryLine.count(id) != 0; }

    // Floors of a factory (at most ten: ids 10 (f - 1) + 1 to 10 f).
    int FloorCount(int factory) const {
        // Counts by the Factory column and not by the id, so a floor with an id from another
        // factory's range counts where its row puts it.
        int n = 0;
        for (const auto& [id, f] : floor.map) n += f.Factory == factory ? 1 : 0;
        return n;
    }

    // A factory is a stack of ten floors, ids 10 (f - 1) + 1 to 10 f.
    void CheckTenFloors(int factory) {
        if (factory < 1) return;  // reported with its floors
        // Factory 2 gives 11 to 20. The 1LL keeps the sum in 64 bits, since a huge factory id from
        // the table would overflow an int.
        const long long first = (factory - 1LL) * kFloorsPerFactory + 1;
        const long long last = first + kFloorsPerFactory - 1;
        std::string missing;
        int count = 0;
        for (long long id = first; id <= last; ++id) {
            // An id beyond the int range cannot be a key, so it counts as missing without a lookup
            // that would cut it short.
            const RefFloor* f = id <= INT32_MAX ? floor.map.Find(static_cast<int>(id)) : nullptr;
            // A floor that exists but names another factory counts as missing here.
            if (f && f->Factory == factory) continue;
            missing += (missing.empty() ? "" : ", ") + std::to_string(id);
            ++count;
        }
        // One message for all missing floors, placed at the factory's first row, instead of up to
        // ten.
        if (count > 0)
            Error(floor.file, factoryLine[factory],
                  fmt::format("factory {} lacks floor{} {}: a factory has ten floors ({} to {})",
                              factory, count > 1 ? "s" : "", missing, first, last));
    }

    void CheckFloors() {
        for (const auto& [id, f] : floor.map) {
            const int line = floor.LineOf(f);
            // Registers each factory once. The factory list is complete only after this loop,
            // which is why the check for ten floors waits until then.
            if (!factoryLine.count(f.Factory)) {
                factoryIds.push_back(f.Factory);
                factoryLine[f.Factory] = line;
            }
            // Tested first because the division below rounds towards zero: floor id 0 would give
            // (0 - 1) / 10 + 1 = 1 and pass as a floor of factory 1.
            if (f.FloorID < 1) {
                Error(floor.file, line, fmt::format("floor id {} must be 1 or more", f.FloorID));
            } else {
                // Floor 10 gives 9 / 10 + 1 = 1, and floor 11 gives 10 / 10 + 1 = 2.
                const int owner = (f.FloorID - 1) / kFloorsPerFactory + 1;
                if (owner != f.Factory)
                    Error(floor.file, line,
                          fmt::format("floor {} belongs to factory {} by its id (ten floors to a "
                                      "factory), but its "
                                      "Factory column says {}",
                                      f.FloorID, owner, f.Factory));
            }
            Member(floor, f, "FactoryType", f.FactoryType);
            Member(floor, f, "ProductType", f.ProductType);
            if (f.ProductID < 1)
                Error(floor.file, line,
                      fmt::format("floor {} makes product {}; product ids start at 1 (achievements "
                                  "count a floor's products by its id)",
                                  f.FloorID, f.ProductID));
        }
        // Sorted as a copy, so factoryIds keeps the order of first appearance.
        std::vector<int> sorted = factoryIds;
        std::sort(sorted.begin(), sorted.end());
        for (int id : sorted) CheckTenFloors(id);
        int expect = 1;
        for (int id : sorted) {
            // With factories 1, 2 and 4 the third round expects 3 and reports it. It stops there,
            // because every later id would be off as well and repeat the same gap.
            if (id != expect) {
                Error(floor.file, 0,
                      fmt::format("factory {} has no floors; factory ids must run 1, 2, 3, ... "
                                  "(the player steps "
                                  "from one factory to the next)",
                                  expect));
                break;
            }
            ++expect;
        }
        // One animal per factory.
        std::map<int, game::FactoryType> animal;
        for (const auto& [id, f] : floor.map) {
            // The first floor met sets the factory's type, and later floors are compared with it.
            // A difference is only a warning.
            auto [it, added] = animal.try_emplace(f.Factory, f.FactoryType);
            if (!added && it->second != f.FactoryType)
                Warning(floor.file, floor.LineOf(f),
                        fmt::format(
                            "floor {} is a {} floor in factory {}, whose first floor is a {}",
                            f.FloorID, EnumName(f.FactoryType), f.Factory, EnumName(it->second)));
        }
    }

    void CheckProducts() {
        if (product.map.empty()) return;  // reported as a table without rows
        // Tests every level from 1 to 25, so each missing row gets its own message.
        for (int lv = 1; lv <= kMaxFloorLevel; ++lv)
            if (!product.map.Contains(lv))
                Error(product.file, 0,
                      fmt::format("no row for level {} (floors reach level {}); such floors fall "
                                  "back to speed 0.55",
                                  lv, kMaxFloorLevel));
        for (const auto& [lv, p] : product.map)
            if (!(p.Speed > 0.f))
                Error(
                    product.file, product.LineOf(p),
                    fmt::format(
                        "level {}: Speed must be above 0 (a product takes 3 / Speed seconds)", lv));
    }

    void CheckUnits() {
        if (!units.present) return;
        // With n rows the keys must be 0 to n - 1. Keys 0, 1 and 3 make three rows, and 2 is found
        // missing. A negative key shows up the same way, since it takes the place of one in the
        // run.
        for (size_t i = 0; i < units.map.size(); ++i) {
            if (!units.map.Contains(static_cast<int>(i))) {
                Error(units.file, 0,
                      fmt::format("key {} is missing: the keys must run 0, 1, 2, ... without gaps "
                                  "(unit level n uses "
                                  "key n - 1)",
                                  i));
                break;
            }
        }
        for (const auto& [key, u] : units.map)
            if (u.Part.empty())
                Warning(units.file, units.LineOf(u),
                        fmt::format("unit {} has no suffix text", key));
    }

    void CheckWorlds() {
        if (world.map.empty()) return;  // reported as a table without rows
        // Points into world.map, which nothing changes during the loop.
        const RefWorld* prev = nullptr;
        int index = 0;
        for (const auto& [key, w] : world.map) {
            const int line = world.LineOf(w);
            // Counts up for every row, whatever its Index says, so one wrong Index does not make
            // the rows after it look wrong.
            const int expectIndex = kFirstWorld + index++;
            if (w.Index != expectIndex)
                Error(world.file, line,
                      fmt::format(
                          "world Index {} should be {}: worlds run on from 100 in table order",
                          w.Index, expectIndex));
            // A reversed range is reported by itself; the loop over its factories would find
            // nothing to test.
            if (w.StartFactory > w.EndFactory) {
                Error(world.file, line,
                      fmt::format("world {} starts at factory {} after its EndFactory {}", w.Index,
                                  w.StartFactory, w.EndFactory));
            } else if (floor.present) {
                // The counter is 64 bits wide because an EndFactory at the top of the int range
                // would make an int counter overflow. The first factory without floors ends the
                // loop, so a mistyped huge end gives one message.
                for (long long f = w.StartFactory; f <= w.EndFactory; ++f) {
                    if (!IsFactory(static_cast<int>(f))) {
                        Error(world.file, line,
                              fmt::format("world {} includes factory {}, which has no floor rows",
                                          w.Index, f));
                        break;
                    }
                }
            }
            if (!prev && w.StartFactory != 1)
                Error(world.file, line,
                      fmt::format(
                          "the first world starts at factory {}; a new game starts at factory 1",
                          w.StartFactory));
            // A world that ends at factory 3 must be followed by one that starts at 4; 3 would
            // overlap and 5 leave a gap.
            if (prev && w.StartFactory != prev->EndFactory + 1)
                Error(world.file, line,
                      fmt::format("world {} starts at factory {}, but the world before ends at "
                                  "factory {}; worlds "
                                  "must follow on without gaps or overlaps",
                                  w.Index, w.StartFactory, prev->EndFactory));
            prev = &w;
        }
        // The opposite direction: the loop above finds worlds with unknown factories, this one
        // factories that no world covers. The error is placed in the floor table, at the factory's
        // first row.
        for (int f : factoryIds) {
            bool inside = false;
            for (const auto& [key, w] : world.map)
                inside = inside || (f >= w.StartFactory && f <= w.EndFactory);
            if (!inside)
                Error(floor.file, factoryLine[f],
                      fmt::format("factory {} lies outside every world", f));
        }
    }

    void CheckMaps() {
        if (!map.present) return;
        // Each factory needs a map row. The rows themselves are checked in the next loop, where
        // one without a factory is only a warning.
        for (int f : factoryIds)
            if (!map.map.Contains(f))
                Error(floor.file, factoryLine[f],
                      fmt::format("factory {} has no row in refdata/map.tsv", f));
        for (const auto& [key, m] : map.map) {
            const int line = map.LineOf(m);
            // Trimmed first, so a name made of blanks counts as missing.
            if (TrimWhite(m.MapName).empty())
                Error(map.file, line,
                      fmt::format("factory {} has no factory template name (MapName)", key));
            Member(map, m, "FactoryType", m.FactoryType);
            // Without floor rows every map row would be warned about, though the fault is already
            // reported once for the floor table.
            if (!floor.map.empty() && !IsFactory(key))
                Warning(map.file, line,
                        fmt::format("map row {} names a factory without floors", key));
            for (const auto& [id, f] : floor.map) {
                // Stops at the first floor that differs: ten floors of the wrong type give one
                // warning.
                if (f.Factory == key && f.FactoryType != m.FactoryType) {
                    Warning(map.file, line,
                            fmt::format("factory {} is a {} factory here but its floors are {}",
                                        key, EnumName(m.FactoryType), EnumName(f.FactoryType)));
                    break;
                }
            }
        }
    }

    void CheckCeos() {
        // Summed in 64 bits, so large weights in many rows do not overflow.
        long long weights = 0;
        for (const auto& [key, c] : ceo.map) {
            const int line = ceo.LineOf(c);
            weights += c.Probability;
            if (c.Probability < 0)
                Error(ceo.file, line, fmt::format("CEO {} has a negative Probability", key));
            // SkillKeys puts the pieces it cannot read here and returns the others, so the good
            // keys of a partly wrong cell are still looked up.
            std::vector<std::string> bad;
            const std::vector<int> skills = c.SkillKeys(&bad);
            for (const std::string& piece : bad)
                Error(ceo.file, line,
                      fmt::format("CEO {}: skill key \"{}\" in Skills is not a whole number", key,
                                  piece));
            // With unreadable pieces the cell was not really empty and has its errors already.
            if (skills.empty() && bad.empty())
                Warning(ceo.file, line, fmt::format("CEO {} has no skills", key));
            for (int skill : skills)
                if (ceoskill.present && !ceoskill.map.Contains(skill))
                    Error(ceo.file, line,
                          fmt::format(
                              "CEO {} names skill {}, which has no row in refdata/ceoskill.tsv",
                              key, skill));
        }
        // Negative weights are in the sum too: 5 and -5 add up to 0 and give this error besides
        // the one for the row.
        if (!ceo.map.empty() && weights <= 0)
            Error(ceo.file, 0, "the hiring weights (Probability) add up to 0; no CEO can be drawn");
        for (const auto& [key, s] : ceoskill.map)
            Member(ceoskill, s, "CEOSkillType", s.CEOSkillType);
    }

    void CheckBoostsAndShop() {
        for (const auto& [key, b] : boost.map) {
            Member(boost, b, "BoostType", b.BoostType);
            // The negated form also catches a value that is not a number.
            if (!(b.Multiple > 0.f))
                Error(boost.file, boost.LineOf(b),
                      fmt::format("boost {}: Multiple must be above 0", key));
            if (b.Time <= 0)
                Warning(boost.file, boost.LineOf(b),
                        fmt::format("boost {}: Time adds no seconds", key));
        }
        for (const auto& [key, s] : shop.map) {
            const int line = shop.LineOf(s);
            Member(shop, s, "UnLockType", s.UnLockType);
            Member(shop, s, "ItemType", s.ItemType);
            if (s.UnLockType == UnLockType::AD)
                Error(shop.file, line,
                      fmt::format("shop item {}: UnLockType AD is not supported by the shop", key));
            if (s.UnLockType == UnLockType::Task)
                Warning(shop.file, line,
                        fmt::format(
                            "shop item {}: Task items are never released (tasks are not started)",
                            key));
            // What Value means depends on ItemType: for a Boost item it is a key of the boost
            // table, for a TimeWarp item a number of seconds.
            if (s.ItemType == ItemType::Boost && boost.present && !boost.map.Contains(s.Value))
                Error(shop.file, line,
                      fmt::format(
                          "shop item {} gives boost row {}, which is not in refdata/boost.tsv", key,
                          s.Value));
            if (s.ItemType == ItemType::TimeWarp && s.Value <= 0)
                Warning(shop.file, line,
                        fmt::format("shop item {}: a time warp of {} seconds pays nothing", key,
                                    s.Value));
        }
    }

    // A table mission reads the counter named after its type ("_" + FactorId appended when not
    // 0); the game counts opened factories and the highest floor id under the bare type name,
    // and the highest floor of a factory under "ReachFloor_<factory>".
    void CheckMissionTarget(int key, const RefMission& m, int line) {
        // Without the floor table there are no factories to compare with, and each mission would
        // be called impossible.
        if (!floor.present) return;
        // Gives the reasons below one common ending; the message of the unknown factory does not
        // use it.
        const auto never = [&](const std::string& why) {
            Error(mission.file, line, fmt::format("mission {}: {}; it never completes", key, why));
        };
        const std::string type(EnumName(m.MissionType));
        switch (m.MissionType) {
            case MissionType::UnlockFactory:
            case MissionType::ReachFloorAny: {
                // These two counters have no factory suffix, so with a FactorId set the mission
                // would read a name that is never counted. Comparing Condition after that would
                // mean nothing, hence the break.
                if (m.FactorId != 0) {
                    never(
                        fmt::format("{} is counted for the whole game, not per factory (FactorId "
                                    "0), but FactorId is {}",
                                    type, m.FactorId));
                    break;
                }
                const bool factories = m.MissionType == MissionType::UnlockFactory;
                // The most the counter can reach: the number of factories for UnlockFactory, the
                // highest floor id for ReachFloorAny. With 3 full factories these are 3 and 30, so
                // a Condition of 31 floors can never be met.
                int highest = factories ? static_cast<int>(factoryIds.size()) : 0;
                if (!factories)
                    for (const auto& [id, f] : floor.map) highest = std::max(highest, id);
                if (m.Condition > highest)
                    never(factories
                              ? fmt::format("it asks for {} factories opened, but there are {}",
                                            m.Condition, highest)
                              : fmt::format("it asks for floor {}, but the highest floor is {}",
                                            m.Condition, highest));
                break;
            }
            case MissionType::ReachFloor:
                if (m.FactorId == 0) {
                    never("a ReachFloor mission names its factory in FactorId, but FactorId is 0");
                } else if (!IsFactory(m.FactorId)) {
                    Error(mission.file, line,
                          fmt::format("mission {} names factory {}, which does not exist", key,
                                      m.FactorId));
                } else if (m.Condition > FloorCount(m.FactorId)) {
                    // Compared with the floors the factory really has in the table: a Condition of
                    // 11 fails for a full factory of ten.
                    never(fmt::format("it asks for {} floors in factory {}, which has {}",
                                      m.Condition, m.FactorId, FloorCount(m.FactorId)));
                }
                break;
            default:
                break;  // reported above
        }
    }

    void CheckMissions() {
        for (const auto& [key, m] : mission.map) {
            const int line = mission.LineOf(m);
            Member(mission, m, "MissionMethod", m.MissionMethod);
            Member(mission, m, "RewardType", m.RewardType);
            // Reports the types CheckMissionTarget has no case for; there they fall through to the
            // default.
            if (m.MissionType != MissionType::UnlockFactory &&
                m.MissionType != MissionType::ReachFloor &&
                m.MissionType != MissionType::ReachFloorAny)
                Error(mission.file, line,
                      fmt::format(
                          "mission {}: MissionType {} is not one of UnlockFactory, ReachFloor or "
                          "ReachFloorAny",
                          key, EnumName(m.MissionType)));
            CheckMissionTarget(key, m, line);
            // Only a warning, since such a mission still works but is complete as soon as it is
            // offered.
            if (m.Condition <= 0)
                Warning(mission.file, line,
                        fmt::format("mission {}: Condition {} is met at once", key, m.Condition));
        }
    }

    void CheckSpin() {
        long long weights = 0;
        for (const auto& [key, s] : spin.map) {
            const int line = spin.LineOf(s);
            // Added before the sign is tested, so a negative weight lowers the sum checked at the
            // end.
            weights += s.Probability;
            if (s.Probability < 0)
                Error(spin.file, line, fmt::format("sector {} has a negative Probability", key));
            Member(spin, s, "RewardType", s.RewardType);
            if (s.RewardType == RewardType::Item)
                Warning(spin.file, line,
                        fmt::format("sector {}: the spin pays only Coin or Diamond rewards", key));
        }
        // A table without rows is left out here because Load has reported it.
        if (!spin.map.empty() && weights <= 0)
            Error(spin.file, 0,
                  "the sector weights (Probability) add up to 0; the wheel cannot be drawn");
    }

    void CheckResearchAndAchievements() {
        for (const auto& [key, u] : upgrade.map) {
            const int line = upgrade.LineOf(u);
            Member(upgrade, u, "UpgradeType", u.UpgradeType);
            Member(upgrade, u, "ProfitType", u.ProfitType);
            // WorldID 0 is accepted as naming no world. Achievements have no such exception: there
            // a 0 is looked up like any other id.
            if (u.WorldID != 0 && world.present && !world.map.Contains(u.WorldID))
                Error(upgrade.file, line,
                      fmt::format("research {} names world {}, which is not in refdata/world.tsv",
                                  key, u.WorldID));
            if (u.Max < 1)
                Warning(upgrade.file, line,
                        fmt::format("research {}: Max {} allows no level", key, u.Max));
        }
        // Collected once, so each achievement needs only a lookup and not a walk over all floors.
        std::set<int> products;
        for (const auto& [id, f] : floor.map) products.insert(f.ProductID);
        for (const auto& [key, a] : achievement.map) {
            const int line = achievement.LineOf(a);
            Member(achievement, a, "AchievementType", a.AchievementType);
            if (world.present && !world.map.Contains(a.WorldID))
                Error(
                    achievement.file, line,
                    fmt::format("achievement {} names world {}, which is not in refdata/world.tsv",
                                key, a.WorldID));
            // ProductID 0 is not looked up, so an achievement may leave the product open.
            if (a.ProductID != 0 && !floor.map.empty() && !products.count(a.ProductID))
                Error(achievement.file, line,
                      fmt::format("achievement {} counts product {}, which no floor makes", key,
                                  a.ProductID));
            // The product is cut to a whole number: Condition 3 with Difficulty 0.25 gives 0.75,
            // so 0 and a warning, while 5 with 0.25 gives 1.25, so 1 and none.
            if (static_cast<long long>(static_cast<float>(a.Condition) * a.Difficulty) <= 0)
                Warning(achievement.file, line,
                        fmt::format("achievement {}: the target (Condition x Difficulty) is 0; it "
                                    "completes at once",
                                    key));
        }
    }

    void CheckTipsAndRest() {
        for (const auto& [key, t] : tipgift.map) Member(tipgift, t, "TipGiftType", t.TipGiftType);
        for (const auto& [key, t] : tipguide.map) {
            Member(tipguide, t, "TipGuideType", t.TipGuideType);
            Member(tipguide, t, "TipGuildShowType", t.TipGuildShowType);
            if (t.Time < 0.f)
                Warning(tipguide.file, tipguide.LineOf(t),
                        fmt::format("guide tip {}: negative Time", key));
        }
        // Both tables are optional; when their files are absent the maps are empty and these loops
        // do nothing.
        for (const auto& [key, s] : sign.map) Member(sign, s, "RewardType", s.RewardType);
        for (const auto& [key, t] : task.map) Member(task, t, "TaskType", t.TaskType);
    }
};

// Starts from an empty list and count, so the same object can run again after the content has
// changed.
void ContentCheck::Run() {
    m_problems.clear();
    m_tablesRead = 0;
    Impl impl(*this);
    impl.LoadAll();
    // Has to stay ahead of the world, map and mission checks, which ask for the factories it
    // records.
    impl.CheckFloors();
    impl.CheckProducts();
    impl.CheckUnits();
    impl.CheckWorlds();
    impl.CheckMaps();
    impl.CheckCeos();
    impl.CheckBoostsAndShop();
    impl.CheckMissions();
    impl.CheckSpin();
    impl.CheckResearchAndAchievements();
    impl.CheckTipsAndRest();
    impl.CheckListTemplates();
    const std::vector<NodeTable> tables = AllNodeTables();
    // These problems join the list before the sort, so they appear among the others of the same
    // file.
    for (ContentProblem& p : CheckTemplateNodes(m_root, tables)) m_problems.push_back(std::move(p));
    // Problems of one file together, in line order.
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const ContentProblem& a, const ContentProblem& b) {
                         return a.file != b.file ? a.file < b.file : a.line < b.line;
                     });
}

int ContentCheck::RunAndPrint(const std::string& givenRoot, std::ostream& out) {
    const std::string contentRoot = FindContentRoot(givenRoot);
    ContentCheck check(contentRoot);
    check.Run();
    for (const ContentProblem& p : check.problems()) out << p.Text() << "\n";
    out << fmt::format("content check of {}: {} tables read, {} errors, {} warnings\n", contentRoot,
                       check.tablesRead(), check.errors(), check.warnings());
    // Only errors make the status 1; content with nothing but warnings returns 0.
    return check.errors() > 0 ? 1 : 0;
}

}  // namespace game
