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
        {"frames summed a hair over ten minutes", {{300}, {600.0000004}}, 2.0},
    };
    for (const Case& c : cases) EXPECT_EQ(game::LargestFloorStep(c.floors), c.step) << c.what;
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
}

// From a save whose last world is complete, the player takes the portal into round 2: the
// round is a span of its own, its floors timed from the round's start, and its figures join the
// worst-of figures. Content goes on: its completion is still pending.
TEST(SimulatorTest, TheEndGamesRoundsAreMeasuredAsWorlds) {
    game::ResetAllSingletons();
    TempDir dir;
    std::ofstream(dir / "tour.txt") << "unlockall\nnext\nnext\nportal\n"
                                       "unlockall\nnext\nnext\nportal\n"
                                       "unlockall\nnext\nnext\n";
    const game::HostOptions h = SaveRun(dir, dir / "tour.txt");
    std::ostringstream hostOut, hostErr;
    ASSERT_EQ(game::RunHeadless(h, hostOut, hostErr), 0) << hostErr.str();
    game::ResetAllSingletons();

    game::SimOptions o;
    o.hours = 1;
    o.policy = "reference";
    o.contentDir = IF_SOURCE_CONTENT;
    o.fromDir = dir / "save";
    o.outDir = dir / "out";
    std::ostringstream out, err;
    ASSERT_LE(game::RunSimulation(o, out, err), 1) << err.str();
    game::ResetAllSingletons();
    ASSERT_NE(out.str().find("round 2"), std::string::npos) << out.str();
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

}  // namespace
