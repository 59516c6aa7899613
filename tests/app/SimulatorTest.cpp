#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessScript.h"
#include "TempDir.h"
#include "app/HeadlessHost.h"
#include "app/Simulator.h"
#include "shell/Singleton.h"

namespace {

// Options the simulator refuses before it plays: exit 2 and a line naming the problem.
TEST(SimulatorTest, RefusesOptionsItCannotPlay) {
    struct Case {
        std::string policy;
        double sitting, away;
        std::string said;
    };
    const Case cases[] = {
        {"lazy", 2, 0, "unknown policy 'lazy' (known: greedy, reference, casual)"},
        {"casual", 9, 8, "two sittings of --sitting hours and the night must fit in a day"},
        {"casual", 12, 0, "two sittings of --sitting hours and the night must fit in a day"},
    };
    for (const Case& c : cases) {
        game::SimOptions o;
        o.hours = 0.1;
        o.policy = c.policy;
        o.sittingHours = c.sitting;
        o.awayHours = c.away;
        std::ostringstream out, err;
        EXPECT_EQ(game::RunSimulation(o, out, err), 2) << c.policy;
        EXPECT_EQ(err.str(), "idle-factory: " + c.said + "\n") << c.policy;
    }
}

// A second simulation in the same process starts from a fresh game, not from the first one's
// leftovers (its windows belonged to a host that is gone).
TEST(SimulatorTest, PlaysTwiceInOneProcess) {
    game::SimOptions o;
    o.hours = 0.05;
    o.contentDir = IF_SOURCE_CONTENT;
    for (int run = 0; run < 2; ++run) {
        std::ostringstream out, err;
        EXPECT_LE(game::RunSimulation(o, out, err), 1) << run << err.str();
        EXPECT_NE(out.str().find("floor 2 built"), std::string::npos) << run << out.str();
    }
    game::ResetAllSingletons();
}

// The step of a floor against the longer of the two floors before it: short floors count as
// five minutes, floors bought with an absence's pay are not floors before, and a sum of frames
// a hair over a whole look is that look.
TEST(SimulatorTest, FloorStepJudgesAFloorAgainstTheFloorsPlayedBeforeIt) {
    using game::FloorTime;
    struct Case {
        const char* what;
        std::vector<FloorTime> floors;
        double step;
    };
    const Case cases[] = {
        {"twice the longer of the two before", {{900}, {600}, {1800}}, 2.0},
        {"floors under five minutes count as five", {{60}, {120}, {900}}, 3.0},
        {"a floor of five minutes or less is not judged", {{10}, {300}}, 0.0},
        {"the first floor of a world is not judged", {{3000}}, 0.0},
        {"what a night paid: judged against the floors before it",
         {{1800}, {2100}, {300, true}, {300, true}, {2700}},
         2700.0 / 2100.0},
        {"only floors paid by a return before: not judged", {{300, true}, {2700}}, 0.0},
        {"a long floor paid by a return is a floor before all the same",
         {{600}, {900}, {300, true}, {1200, true}, {2000}},
         2000.0 / 1200.0},
        {"frames summed a hair over ten minutes", {{300}, {600.0000004}}, 2.0},
    };
    for (const Case& c : cases) EXPECT_EQ(game::LargestFloorStep(c.floors), c.step) << c.what;
    // A player who looks every five minutes: floors under two looks count as two.
    EXPECT_EQ(game::LargestFloorStep({{300}, {300}, {900}}, 600.0), 1.5);
    EXPECT_EQ(game::LargestFloorStep({{300}, {600}}, 600.0), 0.0);
}

TEST(SimulatorTest, AWindfallIsSpentInTheOrderTheCashCame) {
    game::WindfallPay pay;
    EXPECT_FALSE(pay.Unspent()) << "nothing paid yet";
    pay.Paid(1000.0);
    pay.Held(5000.0);  // income on top of the pay: the pay is still all there
    EXPECT_TRUE(pay.Unspent());
    pay.Held(400.0);  // a floor bought: what is held now is at most what is left of the pay
    pay.Held(900.0);
    EXPECT_TRUE(pay.Unspent());
    pay.Held(9.0);  // under a hundredth of the pay left
    EXPECT_FALSE(pay.Unspent());
    pay.Held(5000.0);  // income does not bring a spent pay back
    EXPECT_FALSE(pay.Unspent());
    pay.Paid(-5.0);  // a return that paid nothing
    EXPECT_FALSE(pay.Unspent());
    pay.Paid(100.0);
    pay.Held(60.0);
    pay.Paid(100.0);  // a second windfall while 60 of the first are held
    pay.Held(2.0);    // 160 paid, 2 left
    EXPECT_TRUE(pay.Unspent());
    pay.Held(1.0);
    EXPECT_FALSE(pay.Unspent());
}

}  // namespace

namespace {

std::map<std::string, double> Measured(const std::string& file) {
    std::map<std::string, double> values;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string name, value;
        std::getline(cells, name, '\t');
        std::getline(cells, value, '\t');
        if (!value.empty()) values[name] = std::stod(value);
    }
    return values;
}

// Through the portal, every world's floors are measured under the world's name, the first
// floor of world 101 from the portal, and the target's figure is the worst of the worlds.
TEST(SimulatorTest, FloorFiguresCoverEveryWorldPlayed) {
    const std::string dir = ::testing::TempDir() + "sim-worlds";
    game::SimOptions o;
    o.hours = 20;  // world 100 and whole hours of world 101 on any balance within the targets
    o.policy = "reference";
    o.contentDir = IF_SOURCE_CONTENT;
    o.outDir = dir;
    std::ostringstream out, err;
    ASSERT_LE(game::RunSimulation(o, out, err), 1) << err.str();
    ASSERT_NE(out.str().find("portal to world 101"), std::string::npos);
    const auto v = Measured(dir + "/measured.tsv");
    for (const char* figure : {"longest_floor", "floor_step", "min_diamonds_hour"}) {
        const std::string name = figure;
        ASSERT_TRUE(v.count(name + "_100") && v.count(name + "_101")) << name;
        const double worst = name == "min_diamonds_hour"
                                 ? std::min(v.at(name + "_100"), v.at(name + "_101"))
                                 : std::max(v.at(name + "_100"), v.at(name + "_101"));
        EXPECT_EQ(v.at(name), worst) << name;
    }
    EXPECT_GT(v.at("longest_floor_101"), 0.0);
    EXPECT_LT(v.at("longest_floor_101"), o.hours * 3600.0 - v.at("world_time_100"));

    // The same player without research, as long: world 100 is slower, and its figure is the
    // time without over the time with.
    ASSERT_TRUE(v.count("research_skip_100") && v.count("time_without_research_100"));
    EXPECT_NEAR(v.at("research_skip_100"),
                v.at("time_without_research_100") / v.at("world_time_100"), 1e-4);
    EXPECT_GT(v.at("research_skip_100"), 1.0);
    EXPECT_LT(v.at("time_without_research_100"), o.hours * 3600.0);

    // Research is priced when each world first offers it: the cheapest of every world.
    ASSERT_TRUE(v.count("research_first_price_100") && v.count("research_first_price_101"));
    EXPECT_GT(v.at("research_first_price_101"), 0.0);
    EXPECT_EQ(v.at("research_first_price"),
              std::min(v.at("research_first_price_100"), v.at("research_first_price_101")));
}

// Research levels bought over a run, from its timeline's last row.
int ResearchLevelsAtEnd(const std::string& timeline) {
    std::ifstream in(timeline);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    std::istringstream cells(last);
    std::string cell;
    for (int column = 0; column <= 7; ++column) std::getline(cells, cell, ',');
    return std::stoi(cell);  // research_levels, the eighth column
}

// A player told to skip research buys none, by cash or by ad; the metric comparing it with the
// player that researches is taken only where such a run is played.
TEST(SimulatorTest, APlayerWithoutResearchBuysNone) {
    struct Case {
        bool research, ads;
        bool buys;
        std::string skipNote;  // research_skip's pending reason in measured.tsv
    };
    const Case cases[] = {
        {true, false, true, "no world complete with research"},
        {false, false, false, "no research in this run"},
        {true, true, true, "ads run"},
        {false, true, false, "ads run"},
    };
    for (const Case& c : cases) {
        game::ResetAllSingletons();
        const std::string dir = ::testing::TempDir() + "sim-research-" +
                                std::to_string(c.research) + std::to_string(c.ads);
        game::SimOptions o;
        o.hours = 1.5;
        o.policy = "greedy";
        o.research = c.research;
        o.ads = c.ads;
        o.contentDir = IF_SOURCE_CONTENT;
        o.outDir = dir;
        std::ostringstream out, err;
        ASSERT_LE(game::RunSimulation(o, out, err), 1) << err.str();
        game::ResetAllSingletons();
        EXPECT_EQ(ResearchLevelsAtEnd(dir + "/timeline.csv") > 0, c.buys) << c.research << c.ads;
        std::ifstream measured(dir + "/measured.tsv");
        const std::string table((std::istreambuf_iterator<char>(measured)),
                                std::istreambuf_iterator<char>());
        EXPECT_NE(table.find("\nresearch_skip\t\t" + c.skipNote + "\n"), std::string::npos)
            << table;
        // Prices are measured in every run, whether or not the player buys.
        EXPECT_NE(table.find("\nresearch_first_price_100\t"), std::string::npos) << table;
    }
}

// A save in dir/save made by a headless run of the console lines `tour`.
void MakeSave(const TempDir& dir, const std::string& tour) {
    game::ResetAllSingletons();
    std::ofstream(dir / "tour.txt") << tour;
    const game::HostOptions h = SaveRun(dir, dir / "tour.txt");
    std::ostringstream out, err;
    ASSERT_EQ(game::RunHeadless(h, out, err), 0) << err.str();
    game::ResetAllSingletons();
}

// The reference player for `hours` from that save, its tables in dir/out.
game::SimOptions FromSave(const TempDir& dir, double hours) {
    game::SimOptions o;
    o.hours = hours;
    o.policy = "reference";
    o.contentDir = IF_SOURCE_CONTENT;
    o.fromDir = dir / "save";
    o.outDir = dir / "out";
    return o;
}

// Plays the simulation; its printed report in `report`.
void Simulate(const game::SimOptions& o, std::string& report) {
    std::ostringstream out, err;
    ASSERT_LE(game::RunSimulation(o, out, err), 1) << err.str();
    game::ResetAllSingletons();
    report = out.str();
}

// From a save whose last world is complete, the player takes the portal into round 2: the
// round is a span of its own, its floors timed from the round's start, and its figures join the
// worst-of figures. Content goes on: its completion is still pending.
TEST(SimulatorTest, TheEndGamesRoundsAreMeasuredAsWorlds) {
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeSave(dir,
                                     "unlockall\nnext\nnext\nportal\n"
                                     "unlockall\nnext\nnext\nportal\n"
                                     "unlockall\nnext\nnext\n"));
    const game::SimOptions o = FromSave(dir, 1);
    std::string report;
    ASSERT_NO_FATAL_FAILURE(Simulate(o, report));
    ASSERT_NE(report.find("round 2"), std::string::npos) << report;
    const auto v = Measured(dir / "out/measured.tsv");
    EXPECT_EQ(v.count("world_time_102"), 1u);     // round 1, complete in the save
    EXPECT_EQ(v.count("world_time_102_r2"), 0u);  // still running
    ASSERT_EQ(v.count("longest_floor_102_r2"), 1u);
    ASSERT_EQ(v.count("floor_step_102_r2"), 1u);
    EXPECT_GT(v.at("longest_floor_102_r2"), 0.0);
    EXPECT_LT(v.at("longest_floor_102_r2"), o.hours * 3600.0);
    // The worst of the spans, or the floor the round still waits for when that is longer.
    EXPECT_GE(v.at("longest_floor"), v.at("longest_floor_102_r2"));
    EXPECT_GE(v.at("floor_step"), v.at("floor_step_102_r2"));
    std::ifstream measured(dir / "out/measured.tsv");
    const std::string table((std::istreambuf_iterator<char>(measured)),
                            std::istreambuf_iterator<char>());
    EXPECT_NE(table.find("\nt_content_complete\t\tthe last round is not complete\n"),
              std::string::npos)
        << table;
}

// A player who prestiges at the top of a factory: from a save with every floor of factory 1 at
// the top level and an empty wallet, the top floor is prestiged, and its payback (what it earns
// above its old income covering its levels bought again) is timed in play.
TEST(SimulatorTest, APrestigeAtTheTopIsTimedUntilItPaysBack) {
    TempDir dir;
    std::string tour = "cash 1e30\n";
    for (int floor = 2; floor <= 10; ++floor)
        tour += fmt::format("unlock {0}\nwait 600\nunlock {0}\n", floor);
    for (int floor = 1; floor <= 10; ++floor) tour += fmt::format("upgrade {} 24\n", floor);
    ASSERT_NO_FATAL_FAILURE(MakeSave(dir, tour + "cash 0\n"));
    game::SimOptions o = FromSave(dir, 2);
    o.ads = true;
    o.prestige = "top";
    std::string report;
    ASSERT_NO_FATAL_FAILURE(Simulate(o, report));
    ASSERT_NE(report.find("first prestige"), std::string::npos) << report;
    const auto v = Measured(dir / "out/measured.tsv");
    ASSERT_GE(v.at("prestiges_100"), 1.0);
    // Measured.tsv lists a floor still on its way back at the end as "at least" its time so far.
    ASSERT_EQ(v.count("prestige_payback"), 1u) << report;
    EXPECT_GT(v.at("prestige_payback"), 0.0);
    EXPECT_LE(v.at("prestige_payback"), o.hours * 3600.0);
    EXPECT_EQ(v.at("prestige_payback"), v.at("prestige_payback_100"));
}

}  // namespace
