#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HeadlessScript.h"
#include "TempDir.h"
#include "app/HeadlessHost.h"
#include "shell/Singleton.h"

namespace {
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

const nlohmann::json& FloorOf(const nlohmann::json& dump, int id) {
    for (const auto& factory : dump["factories"])
        for (const auto& floor : factory["floors"])
            if (floor["id"] == id) return floor;
    throw std::runtime_error("no floor");
}
}  // namespace

// The economy tour script on the shipped content and a real save file.
TEST(HeadlessEconomyTest, TourThroughTheEconomy) {
    game::ResetAllSingletons();
    TempDir dir;
    game::HostOptions o = SaveRun(dir, WriteTour(dir, "economy_tour.txt"));
    std::ostringstream out, err;
    ASSERT_EQ(game::RunHeadless(o, out, err), 0) << err.str();
    game::ResetAllSingletons();

    const auto before = ReadJson(dir / "before.json");
    const auto after = ReadJson(dir / "after.json");
    EXPECT_EQ(before["gameState"], "Main");
    EXPECT_EQ(FloorOf(before, 1)["level"], 3);  // built, then two levels
    for (int id : {2, 3, 4}) {
        EXPECT_EQ(FloorOf(before, id)["level"], 1) << id;
        EXPECT_EQ(FloorOf(before, id)["state"], "Unlock") << id;
    }
    EXPECT_LT(before["diamonds"].get<double>(), 100);  // the skip was paid
    EXPECT_EQ(before["research"][0]["level"], 1);
    EXPECT_EQ(before["ceo"]["hireCount"], 1);
    EXPECT_EQ(before["ceo"]["levels"][0]["level"], 1);  // the first hire is the first CEO
    EXPECT_EQ(before["boosts"]["timers"][0]["running"], true);
    EXPECT_EQ(before["totalBoostMul"], 2);

    // Two hours away: capped at 300 s plus the first CEO's 60 minutes (level 1), 10 % of the
    // income plus that CEO's 20 %, doubled while the running boost lasted.
    const double income = before["factories"][0]["incomePerSecond"];
    const double poolBefore = before["factories"][0]["coin"];
    const double poolAfter = after["factories"][0]["coin"];
    const double counted = 300 + 60 * 60;
    const double boosted =
        std::min(counted, before["boosts"]["timers"][0]["secondsLeft"].get<double>());
    EXPECT_GT(boosted, 3000);
    EXPECT_NEAR(poolAfter - poolBefore, income * 0.1 * 1.2 * (2 * boosted + (counted - boosted)),
                income * 2 + 1);
    EXPECT_GT(after["offlineDate"].get<double>(), before["offlineDate"].get<double>() + 7000);
}

// A new game driven headless reaches world 101 through the portal path (shipped content, whose
// publisher settings open the portal).
TEST(HeadlessEconomyTest, NewGameReachesTheNextWorldThroughThePortal) {
    game::ResetAllSingletons();
    TempDir dir;
    game::HostOptions o = SaveRun(dir, WriteTour(dir, "portal_tour.txt"));
    std::ostringstream out, err;
    ASSERT_EQ(game::RunHeadless(o, out, err), 0) << err.str();
    game::ResetAllSingletons();

    // The first press, on a new game, finds no portal.
    EXPECT_NE(out.str().find("portal: no portal here"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("portal: world 100 -> world 101, factory 4"), std::string::npos)
        << out.str();
    const auto before = ReadJson(dir / "before.json");
    const auto after = ReadJson(dir / "after.json");
    EXPECT_EQ(before["world"], 100);
    EXPECT_EQ(before["factory"], 3);
    EXPECT_EQ(after["world"], 101);
    EXPECT_EQ(after["factory"], 4);
    EXPECT_EQ(FloorOf(after, 31)["level"], 1);  // built by unlockall, producing in its world
}

// The end game on the shipped content and a real save file: the last world's portal starts its
// next round, every figure of it 10^30 higher, and a restart keeps the round.
TEST(HeadlessEconomyTest, TheLastWorldsPortalStartsARoundThatARestartKeeps) {
    game::ResetAllSingletons();
    TempDir dir;
    game::HostOptions o = SaveRun(dir, WriteTour(dir, "round_tour.txt"));
    std::ofstream(dir / "again.txt") << "dump " << (dir / "again.json") << "\n";

    std::ostringstream out, err;
    ASSERT_EQ(game::RunHeadless(o, out, err), 0) << err.str();
    game::ResetAllSingletons();
    EXPECT_NE(out.str().find("portal: world 102 -> world 102 round 2, factory 7"),
              std::string::npos)
        << out.str();
    o.script = dir / "again.txt";
    o.clock = 1'767'225'660.0;
    std::ostringstream out2, err2;
    ASSERT_EQ(game::RunHeadless(o, out2, err2), 0) << err2.str();
    game::ResetAllSingletons();

    const auto last = ReadJson(dir / "last.json");
    const auto round = ReadJson(dir / "round.json");
    const auto again = ReadJson(dir / "again.json");
    EXPECT_EQ(last["world"], 102);
    EXPECT_EQ(last["round"], 0);
    for (const auto* dump : {&round, &again}) {
        EXPECT_EQ((*dump)["world"], 102);
        EXPECT_EQ((*dump)["round"], 1);
        EXPECT_EQ((*dump)["factory"], 7);
        EXPECT_EQ(FloorOf(*dump, 1)["level"], 1);  // the other worlds keep their floors
        EXPECT_EQ(FloorOf(*dump, 61)["buildPrice"], 0.0);
        for (int id : {61, 62, 75, 90}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(FloorOf(*dump, id)["level"], 0);
            if (id == 61) continue;
            const double before = FloorOf(last, id)["buildPrice"];
            EXPECT_NEAR(FloorOf(*dump, id)["buildPrice"].get<double>() / before, 1e30, 1e16);
        }
    }
}
