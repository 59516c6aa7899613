#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameTest.h"
#include "TempContent.h"
#include "app/ContentCheck.h"
#include "config/D2TableMgr.h"

using game::ContentCheck;

namespace {
const std::string kFloorHead =
    "floors\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipMode"
    "l\n";

// Floor rows first to last (ids), with the factory, animal, product id and product of the rows.
std::string FloorRows(int first, int last, int factory, const char* animal, int productId,
                      const char* product) {
    // The cells must stay in the column order of kFloorHead. GrindRate is simply the id, and
    // UnlockTime is id % 3, so floors 1, 2 and 3 get 1, 2 and 0: whole numbers, as the check
    // demands of that column.
    std::string rows;
    for (int id = first; id <= last; ++id)
        rows += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t1\n", id, factory, id, id % 3, animal,
                            productId, product);
    return rows;
}

// A small, consistent set of the sixteen tables: two factories of ten floors in world 100.
std::map<std::string, std::string> GoodTables() {
    std::string product = "levels\nLv\tSpeed\n";
    for (int lv = 1; lv <= 25; ++lv) product += std::to_string(lv) + "\t1.5\n";
    // The tables lean on each other, so an edit to one can raise an error in another. Factories 1
    // and 2 of the floor table need a map row and a place in world 100, the CEO's skills 1 and 2
    // need ceoskill rows, the shop item's Value 1 names a boost row, and the achievement's
    // ProductID must be made by some floor. The missions ask for exactly what exists: two
    // factories, ten floors in factory 2, and floor 20.
    return {
        {"floor", kFloorHead + FloorRows(1, 10, 1, "Hamster", 1, "Battery") +
                      FloorRows(11, 20, 2, "Cow", 2, "Milk")},
        {"product", product},
        {"units", "units\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n"},
        {"world",
         "worlds\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t1\tFarm\t1\t2\n"},
        {"map",
         "maps\nIndex\tMapName\tShowZoo\tFactoryType\n1\tMap_1\tfalse\tHamster\n2\tMap_"
         "2\tfalse\tCow\n"},
        {"ceo",
         "ceos\nIndex\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName\n"
         "1\tBoss\t1,2\t10\t5\tceo1\tthe boss\t0\t\n"},
        {"ceoskill",
         "skills\nIndex\tCEOSkillType\tDesc\tAdd\n1\tAwayTime\ta\t1\n2\tProfits\tb\t0.1\n"},
        {"boost", "boosts\nIndex\tBoostType\tMultiple\tTime\tIconStr\n1\tBoost_x2\t2\t3600\tb2\n"},
        {"shop",
         "shop\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n1\tNone\tBoost\t0\t1\tx2\n"},
        {"mission",
         "missions\nMissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\tRewardType\tR"
         "ewardValue\n"
         "1\tUnlockFactory\tGlobal\t0\t2\tOpen {0}\tDiamond\t5\n"
         "2\tReachFloor\tSingle\t2\t10\tBuild {1}\tDiamond\t5\n"
         "3\tReachFloorAny\tGlobal\t0\t20\tReach {0}\tDiamond\t5\n"},
        {"spin",
         "spin\nIndex\tRewardType\tValue\tProbability\n1\tCoin\t100\t10\n2\tDiamond\t5\t1\n"},
        {"upgrade",
         "research\nIndex\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMa"
         "x\tGrindRate\n"
         "1\t100\tCommon\tPrice\tr1\tmore\t10\t0.05\tProductPrice\t10\t1.1\n"},
        {"achievement",
         "achievements\nIndex\tWorldID\tAchievementType\tDesc\tProductID\tCondition\tProfit\tDiffic"
         "ulty\n"
         "1\t100\tProduct\tMake {0}\t1\t10\t0.1\t1\n"},
        {"tipgift", "gifts\nIndex\tTipGiftType\tDesc\n1\tCash\tcash\n"},
        {"tipguide",
         "guides\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n1\tUpgrade\tg\tgo\tSi"
         "gle\t30\n"},
        {"tipnews", "news\nIndex\tTitle\tDesc\n1\tHello\tWorld\n"},
    };
}

// Keeps the order in which the check recorded the problems, so tests can compare the whole list
// and not only search it. The strings are copies and outlive the check.
std::vector<std::string> Lines(const ContentCheck& check) {
    std::vector<std::string> lines;
    for (const auto& p : check.problems()) lines.push_back(p.Text());
    return lines;
}
}  // namespace

// Googletest builds a new fixture for each test, so each starts with an empty table set plus the
// copied templates. Within one test the folder persists between calls: Write and Check can be
// repeated, and a file stays until it is overwritten or removed.
class ContentCheckTest : public GameTest {
protected:
    // The tables here are made up; the templates are the shipped ones.
    ContentCheckTest() {
        content.CopyShipped("Prefab");
        content.CopyShipped("ui");
    }
    // Replaces the named tables and leaves others on disk alone. A table missing from the map is
    // therefore absent only if it was not written earlier in the same test.
    void Write(std::map<std::string, std::string> tables) {
        for (const auto& [name, text] : tables) content.Table(name, text);
    }
    // Uses a new checker per call, so problems and counts from an earlier run never add to the
    // next one.
    ContentCheck Check() {
        ContentCheck check(content.path());
        check.Run();
        return check;
    }
    // Constructed before the constructor body runs, so the folder exists by the time the templates
    // are copied into it.
    TempContent content;
};

// The baseline for the tests that break one table: if the good set had problems of its own, their
// errors could not be put down to the table they changed.
TEST_F(ContentCheckTest, ConsistentTablesPass) {
    Write(GoodTables());
    ContentCheck check = Check();
    EXPECT_TRUE(check.problems().empty()) << testing::PrintToString(Lines(check));
    EXPECT_EQ(check.tablesRead(), 16);
}

TEST_F(ContentCheckTest, ReportsEachProblemWithFileAndLine) {
    // The table to replace, its new text, and one complete line that must be among the problems
    // found.
    struct Case {
        const char* table;
        std::string text;
        std::string expected;
    };
    const std::string floorHead =
        "floors\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipM"
        "odel\n";
    const Case cases[] = {
        {"floor",
         floorHead + "1\t1\t1\t0\tHamster\t1\tBattery\t1\n11\t2\t1\t0\tCow\t2\tMilk\t1\n12\t3\t1\t0"
                     "\tCow\t2\tMilk\t1\n",
         "refdata/floor.tsv:5: error: floor 12 belongs to factory 2 by its id (ten floors to a "
         "factory), but its Factory column says 3"},
        {"floor", floorHead + "1\t1\t1\t0\tHamster\t1\tBattery\t1\n11\t2\t1\t0\tGoat\t2\tMilk\t1\n",
         "refdata/floor.tsv:4: error: column \"FactoryType\": \"Goat\" is not a FactoryType name "
         "or number; the game reads 0"},
        {"floor",
         floorHead + "1\t1\t1\t2.5\tHamster\t1\tBattery\t1\n11\t2\t1\t0\tCow\t2\tMilk\t1\n",
         "refdata/floor.tsv:3: error: column \"UnlockTime\": \"2.5\" is not a whole number; the "
         "game reads 0"},
        {"world", "w\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n101\t1\tFarm\t1\t2\n",
         "refdata/world.tsv:3: error: world Index 101 should be 100: worlds run on from 100 in "
         "table order"},
        {"world", "w\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t1\tFarm\t1\t1\n",
         "refdata/floor.tsv:13: error: factory 2 lies outside every world"},
        {"units", "u\nUnitsID\tPart\n0\tK\n2\tM\n",
         "refdata/units.tsv: error: key 1 is missing: the keys must run 0, 1, 2, ... without gaps "
         "(unit level n uses key n - 1)"},
        {"map",
         "m\nIndex\tMapName\tShowZoo\tFactoryType\n1\tMap_1\tfalse\tHamster\n2\t\tfalse\tCow\n",
         "refdata/map.tsv:4: error: factory 2 has no factory template name (MapName)"},
        {"map", "m\nIndex\tMapName\tShowZoo\tFactoryType\n1\tMap_1\tfalse\tHamster\n",
         "refdata/floor.tsv:13: error: factory 2 has no row in refdata/map.tsv"},
        {"upgrade",
         "r\nIndex\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrin"
         "dRate\n"
         "1\t105\tCommon\tPrice\tr1\tmore\t10\t0.05\tProductPrice\t10\t1.1\n",
         "refdata/upgrade.tsv:3: error: research 1 names world 105, which is not in "
         "refdata/world.tsv"},
        {"mission",
         "m\nMissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\tRewardType\tRewardVa"
         "lue\n"
         "1\tReachFloor\tGlobal\t9\t1\tx\tDiamond\t5\n",
         "refdata/mission.tsv:3: error: mission 1 names factory 9, which does not exist"},
        {"ceo",
         "c\nIndex\tName\tSkills\tProbability\tCost\tIcon\tDesc\tBuildingID\tBuildingName\n1\tBoss"
         "\t1,7\t10\t5\ti\td\t0\t\n",
         "refdata/ceo.tsv:3: error: CEO 1 names skill 7, which has no row in refdata/ceoskill.tsv"},
        {"shop",
         "s\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n1\tNone\tBoost\t0\t1\tx2\nbroken\n",
         "refdata/shop.tsv:4: error: row with a single cell (no tab); it is skipped"},
        {"shop", "s\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n1\tNone\tBoost\t0\t4\tx2\n",
         "refdata/shop.tsv:3: error: shop item 1 gives boost row 4, which is not in "
         "refdata/boost.tsv"},
        {"spin", "s\nIndex\tRewardType\tValue\tProbability\n1\tCoin\t100\t10\n01\tDiamond\t5\t1\n",
         "refdata/spin.tsv:4: error: duplicate key 1 (also on line 3); this later row replaces the "
         "earlier one"},
        {"tipnews", "n\nIndex\tTitle\n1\tHello\n",
         "refdata/tipnews.tsv:2: error: column \"Desc\" is missing; every row reads its default"},
        {"achievement",
         "a\nIndex\tWorldID\tAchievementType\tDesc\tProductID\tCondition\tProfit\tDifficulty\n1\t10"
         "0\tProduct\tx\t7\t10\t0.1\t1\n",
         "refdata/achievement.tsv:3: error: achievement 1 counts product 7, which no floor makes"},
        {"map",
         "m\nIndex\tMapName\tShowZoo\tFactoryType\n1\tMap_1\tyes\tHamster\n2\tMap_2\tfalse\tCow\n",
         "refdata/map.tsv:3: error: column \"ShowZoo\": \"yes\" is not true or false; the game "
         "reads false"},
    };
    // Each pass rewrites the full good set with one table swapped, which also undoes the swap of
    // the pass before.
    for (const Case& c : cases) {
        auto tables = GoodTables();
        tables[c.table] = c.text;
        Write(tables);
        ContentCheck check = Check();
        auto lines = Lines(check);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << c.expected << "\nfound:\n"
            << testing::PrintToString(lines);
        // The message alone is not enough: the problem must also count as an error, since that
        // count decides the exit code of the command-line check.
        EXPECT_GT(check.errors(), 0);
    }
}

TEST_F(ContentCheckTest, AnUnreadableEnumCellIsReportedOnce) {
    auto tables = GoodTables();
    tables["boost"] =
        "b\nIndex\tBoostType\tMultiple\tTime\tIconStr\n1\tBoost_"
        "x3\t2\t3600\tb2\n2\t\t2\t60\tb\n3\t42\t2\t60\tb\n";
    // The shop item points at boost row 1, whose type cannot be read. The row itself still exists,
    // so no second error about the shop may follow.
    tables["shop"] =
        "s\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n1\tNone\tBoost\t0\t1\tx2\n";
    Write(tables);
    // Comparing the whole list, and not searching it, is what proves that each bad cell is
    // reported once.
    EXPECT_EQ(
        Lines(Check()),
        (std::vector<std::string>{
            "refdata/boost.tsv:3: error: column \"BoostType\": \"Boost_x3\" is not a BoostType "
            "name or number; the "
            "game reads 0",
            "refdata/boost.tsv:5: error: column \"BoostType\": 42 is not a BoostType (expected "
            "Boost_x2, Boost_x4, "
            "Boost_x5, Boost_x10, Boost_x20, Boost_x50, Boost_x100, Boost_x500 or Boost_x1000)",
        }));
}

TEST_F(ContentCheckTest, MissingTablesAreErrorsExceptTheOnesNotLoadedAtStartUp) {
    auto tables = GoodTables();
    tables.erase("spin");
    Write(tables);
    ContentCheck check = Check();
    // The good set has neither a sign nor a task table, and the list holds just the spin error, so
    // leaving those two out is accepted silently.
    EXPECT_EQ(Lines(check), (std::vector<std::string>{"refdata/spin.tsv: error: missing; the table "
                                                      "stays empty and every lookup in it fails"}));
    // Fifteen tables remained after spin was dropped, so adding this one brings the count to 16.
    // The spin error is still there and the task table adds one more: a table that is not needed
    // at start-up is still checked when it is present.
    content.Table("task", "t\nTaskId\tTaskType\tCondition\n1\tBestScore\t3\n2\tFlying\t1\n");
    check = Check();
    EXPECT_EQ(check.tablesRead(), 16);
    EXPECT_EQ(check.errors(), 2);
}

// Covers the printed form: problems first, one to a line, then the summary, with 0 returned for no
// errors and 1 when there are some. The summary does not adapt its wording to the count, so one
// error reads "1 errors".
TEST_F(ContentCheckTest, PrintsOneLinePerProblemAndASummaryAndExitsNonZeroOnErrors) {
    Write(GoodTables());
    std::ostringstream clean;
    EXPECT_EQ(ContentCheck::RunAndPrint(content.path(), clean), 0);
    EXPECT_EQ(clean.str(),
              "content check of " + content.path() + ": 16 tables read, 0 errors, 0 warnings\n");

    // Only units is replaced; the other fifteen good tables are still in place, so the gap at key
    // 1 is the single problem.
    content.Table("units", "u\nUnitsID\tPart\n0\tK\n2\tM\n");
    std::ostringstream out;
    EXPECT_EQ(ContentCheck::RunAndPrint(content.path(), out), 1);
    EXPECT_EQ(out.str(),
              "refdata/units.tsv: error: key 1 is missing: the keys must run 0, 1, 2, ... without "
              "gaps (unit level n "
              "uses key n - 1)\n"
              "content check of " +
                  content.path() + ": 16 tables read, 1 errors, 0 warnings\n");
}

TEST_F(ContentCheckTest, CommandLineFlag) {
    Write(GoodTables());
    content.Table("world",
                  "w\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t1\tFarm\t1\t1\n");
    // Standard error is merged into standard output, so a stray message on either stream breaks
    // the exact comparison below.
    const std::string command =
        std::string(IF_GAME_EXE) + " --check-content --content " + content.path() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // The buffer is not null-terminated, so only the n bytes read are appended. The loop runs
    // until fread returns 0, which drains the pipe before it is closed.
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // pclose waits for the process and returns a wait status, not the exit code itself, so
    // WEXITSTATUS is needed to extract it.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output,
              "refdata/floor.tsv:13: error: factory 2 lies outside every world\n"
              "content check of " +
                  content.path() + ": 16 tables read, 1 errors, 0 warnings\n");
}

namespace {
// The shipped tables, by name.
std::map<std::string, std::string> ShippedTables() {
    // Keys are file names without the extension, so "floor.tsv" becomes "floor", the form that
    // content.Table takes. Files are opened in binary mode so their line ends arrive unchanged.
    std::map<std::string, std::string> tables;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(IF_SOURCE_CONTENT) + "/refdata")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        tables[entry.path().stem().string()] = text.str();
    }
    return tables;
}

// The first two lines: the description and the column names.
std::string Header(const std::string& text) {
    // The inner find gives the first newline and the outer one the second, which is kept. For
    // "a\nb\nc" they are at 1 and 3, so the first 4 characters remain. With fewer than two
    // newlines the outer find returns npos, npos + 1 wraps to 0, and the result is empty.
    return text.substr(0, text.find('\n', text.find('\n') + 1) + 1);
}

// rfind with position 0 can match only at the very start, so this is a prefix test that does not
// scan the rest of the line. An empty list gives false.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}
}  // namespace

TEST_F(ContentCheckTest, EveryTableTheGameLoadsFailsWhenCutToItsHeader) {
    const auto shipped = ShippedTables();
    // Sixteen tables loaded at start-up plus sign and task. Stopping here keeps the loop from
    // passing without testing anything if the folder were empty, and a newly shipped table has to
    // be considered here.
    ASSERT_EQ(shipped.size(), 18u);
    for (const auto& [name, text] : shipped) {
        // A new copy each time, so only one table is cut in any pass and the one cut before is
        // restored.
        auto tables = shipped;
        tables[name] = Header(text);
        Write(tables);
        ContentCheck check = Check();
        const auto lines = Lines(check);
        const bool loaded = name != "sign" && name != "task";  // not loaded at start-up
        // Works in both directions: a cut table that the game loads must give an error, while a
        // cut sign or task table must give none, only the warning checked next.
        EXPECT_EQ(check.errors() > 0, loaded) << name << "\n" << testing::PrintToString(lines);
        EXPECT_TRUE(HasLineStarting(
            lines, "refdata/" + name + ".tsv: " + (loaded ? "error" : "warning") + ": no rows; "))
            << name << "\n"
            << testing::PrintToString(lines);
    }
    // The floor table cut to its header: the worlds and the missions have nothing to stand on.
    auto tables = shipped;
    tables["floor"] = Header(tables["floor"]);
    Write(tables);
    const auto lines = Lines(Check());
    for (const char* expected :
         {"refdata/floor.tsv: error: no rows; no factory has a floor, so not even factory 1 can "
          "start",
          "refdata/world.tsv:3: error: world 100 includes factory 1, which has no floor rows",
          "refdata/mission.tsv:3: error: mission 1: it asks for floor 2, but the highest floor is "
          "0; it never completes"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
            << expected << "\n"
            << testing::PrintToString(lines);
}

TEST_F(ContentCheckTest, FactoriesFloorsProductsAndMissionTargetsMustMakeAPlayableGame) {
    const std::string missionHead =
        "m\nMissionId\tMissionType\tMissionMethod\tFactorId\tCondition\tDesc\tRewardType\tRewardVa"
        "lue\n";
    // The row supplies the first five cells, MissionId to Condition; the description and the
    // reward are the same for each case because they play no part in these rules.
    auto mission = [&](const std::string& row) { return missionHead + row + "\tx\tDiamond\t5\n"; };
    struct Case {
        const char* table;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"floor",
         kFloorHead + FloorRows(1, 10, 1, "Hamster", 1, "Battery") +
             FloorRows(11, 16, 2, "Cow", 2, "Milk") + FloorRows(18, 20, 2, "Cow", 2, "Milk"),
         "refdata/floor.tsv:13: error: factory 2 lacks floor 17: a factory has ten floors (11 to "
         "20)"},
        {"floor",
         kFloorHead + FloorRows(1, 10, 1, "Hamster", 1, "Battery") +
             FloorRows(11, 12, 2, "Cow", 2, "Milk"),
         "refdata/floor.tsv:13: error: factory 2 lacks floors 13, 14, 15, 16, 17, 18, 19, 20: a "
         "factory has ten floors (11 to 20)"},
        {"floor",
         kFloorHead + FloorRows(1, 10, 1, "Hamster", 1, "Battery") +
             FloorRows(11, 20, 2, "Cow", 0, "Milk"),
         "refdata/floor.tsv:13: error: floor 11 makes product 0; product ids start at 1 "
         "(achievements count a floor's products by its id)"},
        {"world", "w\nIndex\tWorldID\tMapName\tStartFactory\tEndFactory\n100\t1\tFarm\t1\t3\n",
         "refdata/world.tsv:3: error: world 100 includes factory 3, which has no floor rows"},
        {"mission", mission("1\tUnlockFactory\tGlobal\t2\t1"),
         "refdata/mission.tsv:3: error: mission 1: UnlockFactory is counted for the whole game, "
         "not per factory (FactorId 0), but FactorId is 2; it never completes"},
        {"mission", mission("1\tUnlockFactory\tGlobal\t0\t3"),
         "refdata/mission.tsv:3: error: mission 1: it asks for 3 factories opened, but there are "
         "2; it never completes"},
        {"mission", mission("1\tReachFloor\tSingle\t0\t3"),
         "refdata/mission.tsv:3: error: mission 1: a ReachFloor mission names its factory in "
         "FactorId, but FactorId is 0; it never completes"},
        {"mission", mission("1\tReachFloor\tSingle\t2\t11"),
         "refdata/mission.tsv:3: error: mission 1: it asks for 11 floors in factory 2, which has "
         "10; it never completes"},
        {"mission", mission("1\tReachFloorAny\tGlobal\t0\t21"),
         "refdata/mission.tsv:3: error: mission 1: it asks for floor 21, but the highest floor is "
         "20; it never completes"},
        {"mission", mission("1\tReachFloorAny\tGlobal\t1\t5"),
         "refdata/mission.tsv:3: error: mission 1: ReachFloorAny is counted for the whole game, "
         "not per factory (FactorId 0), but FactorId is 1; it never completes"},
        {"units", std::string("\xFF\xFE") + "u\0\n\0",
         "refdata/units.tsv:1: error: saved as UTF-16 (it starts with a UTF-16 byte order mark); "
         "the tables are read as UTF-8, so save it as UTF-8"},
    };
    for (const Case& c : cases) {
        auto tables = GoodTables();
        tables[c.table] = c.text;
        Write(tables);
        ContentCheck check = Check();
        auto lines = Lines(check);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << c.expected << "\nfound:\n"
            << testing::PrintToString(lines);
        // Matters for the UTF-16 case: once the encoding is named as the cause, a complaint about
        // a missing field line would only mislead.
        EXPECT_FALSE(HasLineStarting(lines, "refdata/units.tsv: error: no field line"));
    }
}

TEST_F(ContentCheckTest, ATableLinkedFromOutsideTheContentRootIsRefused) {
    Write(GoodTables());
    // The linked file holds valid units rows, so its location is the only thing left to object to.
    content.WriteOutside("units.tsv", "u\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n");
    // create_symlink throws if the path already exists, so the table written above has to go
    // first.
    std::filesystem::remove(content.root / "refdata" / "units.tsv");
    std::filesystem::create_symlink(content.dir / "units.tsv",
                                    content.root / "refdata" / "units.tsv");
    EXPECT_EQ(Lines(Check()),
              (std::vector<std::string>{
                  "refdata/units.tsv: error: the file resolves outside the content root (a link "
                  "to a file elsewhere); the game refuses it, so the table stays empty"}));
}

TEST_F(ContentCheckTest, ShippedTablesReadTheSameWithAByteOrderMarkOrCrlfLineEnds) {
    const auto shipped = ShippedTables();
    const auto crlf = [](const std::string& text) {
        std::string out;
        for (char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        return out;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // Variant 0 adds a byte order mark, 1 changes the line ends to CRLF, and 2 does both.
    for (const auto& variant : {0, 1, 2}) {
        std::map<std::string, std::string> tables;
        for (const auto& [name, text] : shipped) {
            const std::string changed = variant == 0   ? bom + text
                                        : variant == 1 ? crlf(text)
                                                       : bom + crlf(text);
            tables[name] = changed;
            const auto want = game::D2TableMgr::LoadTableByText(name, text, 2, 3);
            const auto got = game::D2TableMgr::LoadTableByText(name, changed, 2, 3);
            // A carriage return left on the field line would show up here, stuck to the last
            // column name.
            EXPECT_EQ(got.columns, want.columns) << name << " variant " << variant;
            // Must stop the test on a mismatch, since the loop below indexes both row lists by the
            // size of one.
            ASSERT_EQ(got.size(), want.size()) << name << " variant " << variant;
            for (size_t i = 0; i < want.size(); ++i) {
                const auto& a = want.rows()[i];
                const auto& b = got.rows()[i];
                // A CRLF pair has to count as one line end, or error messages would point at the
                // wrong line.
                EXPECT_EQ(b.fileLine, a.fileLine) << name;
                // The parentheses matter: they build each vector from the range of cells, where
                // braces would make a vector of two iterators.
                EXPECT_EQ(std::vector(b.row.begin(), b.row.end()),
                          std::vector(a.row.begin(), a.row.end()))
                    << name << " line " << a.fileLine << " variant " << variant;
            }
            EXPECT_TRUE(got.issues.empty()) << name << " variant " << variant;
        }
        // After the parser alone, the same changed texts go through files and the complete check,
        // which must find all 18 tables free of problems.
        Write(tables);
        ContentCheck check = Check();
        EXPECT_TRUE(check.problems().empty()) << "variant " << variant << "\n"
                                              << testing::PrintToString(Lines(check));
        EXPECT_EQ(check.tablesRead(), 18);
    }
}

// A table beyond the row or column bound is an error with a clear reason, and only the rows up to
// the bound are read (start-up never builds a runaway table).
TEST_F(ContentCheckTest, TablesBeyondTheirBoundFailTheCheck) {
    auto tables = GoodTables();
    std::string tips = "news\nIndex\tTitle\tDesc\n";
    for (size_t i = 1; i <= game::kMaxTableRows + 5; ++i) tips += fmt::format("{}\tT\tD\n", i);
    tables["tipnews"] = tips;
    std::string wide = "spin\nIndex";
    // Index plus kMaxTableColumns more names makes 257 columns, one over the bound of 256.
    for (size_t i = 0; i < game::kMaxTableColumns; ++i) wide += fmt::format("\tC{}", i);
    tables["spin"] = wide + "\n1\n";
    Write(tables);
    ContentCheck check = Check();
    const auto lines = Lines(check);
    bool rows = false, columns = false;
    for (const std::string& l : lines) {
        // Only the start of each message is compared. The numbers are written out, so changing
        // either bound means changing these texts as well.
        rows = rows || (l.find("refdata/tipnews.tsv:10003: error: more than 10000 rows") == 0);
        columns = columns || (l.find("refdata/spin.tsv:2: error: the field line has 257 columns; "
                                     "a table has at most 256") == 0);
    }
    EXPECT_TRUE(rows) << testing::PrintToString(lines);
    EXPECT_TRUE(columns) << testing::PrintToString(lines);
    // Parses the same text directly to show that reading stops at the bound: 10000 rows are kept
    // out of 10005.
    const game::ParsedTable parsed =
        game::D2TableMgr::LoadTableByText("tipnews", tips, 2, 3);
    EXPECT_EQ(parsed.size(), game::kMaxTableRows);
}

// A list whose row template is empty or leaves its list ("", "..", "a/../b") shows nothing: the
// check fails, naming the file and the name with control bytes escaped.
TEST_F(ContentCheckTest, EmptyOrUnsafeListTemplatesFailTheCheck) {
    Write(GoodTables());
    // A name, and whether the check must reject it. Besides the empty name, the bad ones hold a
    // ".." or "." part, a leading slash or an empty part between two slashes; plain relative names
    // with single slashes are accepted.
    struct Case {
        std::string name;
        bool bad;
    } cases[] = {
        {"", true},          {"..", true},          {"Content/../Item", true},
        {"/Content", true},  {"Content//Item", true}, {"./Item", true},
        {"Item\x1b[31m/..", true}, {"Content/Item", false}, {"achievements/achievement", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json list = {{"type", "RecyclingList"}, {"template", c.name}};
        // The smallest window that reaches the rule: one child node whose only component is the
        // list. The nested braces matter, since the JSON library turns a brace list into an object
        // only when each element is a pair that starts with a string, and into an array otherwise.
        nlohmann::json doc = {{"name", "Win_Test"},
                              {"children", {{{"name", "List"}, {"components", {list}}}}}};
        // The same file is overwritten in each pass, so the template of the case before cannot
        // affect this one.
        content.Write("ui/Win_Test.json", doc.dump());
        const auto lines = Lines(Check());
        bool said = false;
        for (const std::string& l : lines) {
            said = said || l.rfind("ui/Win_Test.json: error: list row template", 0) == 0;
            // Applies to every reported line: a raw escape byte from a template name would
            // otherwise reach the terminal and change how the report is displayed.
            EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;
        }
        // Also fails when an accepted name is flagged. Other problems do not count here, because
        // only the row template message sets the flag.
        EXPECT_EQ(said, c.bad) << testing::PrintToString(lines);
    }
}
