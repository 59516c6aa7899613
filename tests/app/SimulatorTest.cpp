#include <gtest/gtest.h>

#include <sstream>

#include "app/Simulator.h"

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

}  // namespace
