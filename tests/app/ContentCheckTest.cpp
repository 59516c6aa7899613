#include <cstdio>
#include <map>
#include <sstream>

#include "GameTest.h"
#include "TempContent.h"
#include "app/ContentCheck.h"

using game::ContentCheck;

namespace {
// A small, consistent set of the sixteen tables: two factories in world 100.
std::map<std::string, std::string> GoodTables() {
    std::string product = "levels\nLv\tSpeed\n";
    for (int lv = 1; lv <= 25; ++lv) product += std::to_string(lv) + "\t1.5\n";
    return {
        {"floor",
         "floors\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTip"
         "Model\n"
         "1\t1\t1\t0\tHamster\t1\tBattery\t1\n"
         "2\t1\t2\t5\tHamster\t1\tBattery\t1\n"
         "11\t2\t1\t0\tCow\t2\tMilk\t1\n"},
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
         "1\tUnlockFactory\tGlobal\t2\t1\tOpen {0}\tDiamond\t5\n"},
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

std::vector<std::string> Lines(const ContentCheck& check) {
    std::vector<std::string> lines;
    for (const auto& p : check.problems()) lines.push_back(p.Text());
    return lines;
}
}  // namespace

class ContentCheckTest : public GameTest {
protected:
    void Write(std::map<std::string, std::string> tables) {
        for (const auto& [name, text] : tables) content.Table(name, text);
    }
    ContentCheck Check() {
        ContentCheck check(content.path());
        check.Run();
        return check;
    }
    TempContent content;
};

TEST_F(ContentCheckTest, ConsistentTablesPass) {
    Write(GoodTables());
    ContentCheck check = Check();
    EXPECT_TRUE(check.problems().empty()) << testing::PrintToString(Lines(check));
    EXPECT_EQ(check.tablesRead(), 16);
}

TEST_F(ContentCheckTest, ReportsEachProblemWithFileAndLine) {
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
         "refdata/floor.tsv:5: error: factory 2 lies outside every world"},
        {"units", "u\nUnitsID\tPart\n0\tK\n2\tM\n",
         "refdata/units.tsv: error: key 1 is missing: the keys must run 0, 1, 2, ... without gaps "
         "(unit level n uses key n - 1)"},
        {"map",
         "m\nIndex\tMapName\tShowZoo\tFactoryType\n1\tMap_1\tfalse\tHamster\n2\t\tfalse\tCow\n",
         "refdata/map.tsv:4: error: factory 2 has no factory template name (MapName)"},
        {"map", "m\nIndex\tMapName\tShowZoo\tFactoryType\n1\tMap_1\tfalse\tHamster\n",
         "refdata/floor.tsv:5: error: factory 2 has no row in refdata/map.tsv"},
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
    for (const Case& c : cases) {
        auto tables = GoodTables();
        tables[c.table] = c.text;
        Write(tables);
        ContentCheck check = Check();
        auto lines = Lines(check);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
            << c.expected << "\nfound:\n"
            << testing::PrintToString(lines);
        EXPECT_GT(check.errors(), 0);
    }
}

TEST_F(ContentCheckTest, AnUnreadableEnumCellIsReportedOnce) {
    auto tables = GoodTables();
    tables["boost"] =
        "b\nIndex\tBoostType\tMultiple\tTime\tIconStr\n1\tBoost_"
        "x3\t2\t3600\tb2\n2\t\t2\t60\tb\n3\t42\t2\t60\tb\n";
    tables["shop"] =
        "s\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n1\tNone\tBoost\t0\t1\tx2\n";
    Write(tables);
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
    EXPECT_EQ(Lines(check), (std::vector<std::string>{"refdata/spin.tsv: error: missing; the table "
                                                      "stays empty and every lookup in it fails"}));
    content.Table("task", "t\nTaskId\tTaskType\tCondition\n1\tBestScore\t3\n2\tFlying\t1\n");
    check = Check();
    EXPECT_EQ(check.tablesRead(), 16);
    EXPECT_EQ(check.errors(), 2);
}

TEST_F(ContentCheckTest, PrintsOneLinePerProblemAndASummaryAndExitsNonZeroOnErrors) {
    Write(GoodTables());
    std::ostringstream clean;
    EXPECT_EQ(ContentCheck::RunAndPrint(content.path(), clean), 0);
    EXPECT_EQ(clean.str(),
              "content check of " + content.path() + ": 16 tables read, 0 errors, 0 warnings\n");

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
    const std::string command =
        std::string(IF_GAME_EXE) + " --check-content --content " + content.path() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output,
              "refdata/floor.tsv:5: error: factory 2 lies outside every world\n"
              "content check of " +
                  content.path() + ": 16 tables read, 1 errors, 0 warnings\n");
}
