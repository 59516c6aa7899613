#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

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
    std::ifstream in(std::string(IF_SOURCE_DIR) + "/tests/data/economy_tour.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string script = std::regex_replace(text.str(), std::regex("DUMP_DIR"), dir.path());
    std::ofstream(dir / "tour.txt") << script;

    game::HostOptions o;
    o.headless = true;
    o.script = dir / "tour.txt";
    o.dataDir = dir / "save";
    o.clock = 1'767'225'600.0;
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

    // Two hours away: capped at 300 s, 10 % of the income, doubled by the running boost.
    const double income = before["factories"][0]["incomePerSecond"];
    const double poolBefore = before["factories"][0]["coin"];
    const double poolAfter = after["factories"][0]["coin"];
    EXPECT_NEAR(poolAfter - poolBefore, income * 300 * 0.1 * 2, income * 0.5 + 1);
    EXPECT_GT(after["offlineDate"].get<double>(), before["offlineDate"].get<double>() + 7000);
}
