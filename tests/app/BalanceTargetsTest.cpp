#include "app/BalanceTargets.h"

#include <gtest/gtest.h>

#include <limits>

using game::BalanceTarget;
using game::Milestone;
using game::TargetVerdict;

TEST(BalanceTargetsTest, ParsesTheTargetsTable) {
    const std::string text =
        "# Balance\n\nSome prose | with a bar.\n\n"
        "| target | metric | bound |\n|---|---|---|\n"
        "| Second floor | `floor_built:2` | <= 2 min |\n"
        "| Second factory | factory_unlocked:2 | <= 1.5 h |\n"
        "| World done | world_complete:100 | 10-20 h |\n"
        "| Keeps growing | income_flat | <= 3 h |\n"
        "| Late | first_prestige | >= 90 s |\n";
    std::vector<BalanceTarget> targets;
    std::string error;
    ASSERT_TRUE(game::ParseBalanceTargets(text, targets, error)) << error;
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_EQ(targets[0].metric, "floor_built:2");
    EXPECT_EQ(targets[0].high, 120);
    EXPECT_EQ(targets[1].high, 5400);
    EXPECT_EQ(targets[2].low, 36000);
    EXPECT_EQ(targets[2].high, 72000);
    EXPECT_EQ(targets[4].low, 90);
    EXPECT_EQ(targets[4].high, std::numeric_limits<double>::infinity());

    targets.clear();
    EXPECT_FALSE(game::ParseBalanceTargets("| target | metric | bound |\n|---|---|---|\n| x | y | soon |\n", targets, error));
    EXPECT_NE(error.find("soon"), std::string::npos);
    EXPECT_FALSE(game::ParseBalanceTargets("no table here\n", targets, error));
}

TEST(BalanceTargetsTest, Verdicts) {
    const std::vector<Milestone> milestones = {{100, "floor 2 built", "floor", 2}, {4000, "factory 2 unlocked", "factory", 2}};
    struct Case {
        BalanceTarget target;
        double simulated;
        TargetVerdict verdict;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{"a", "floor_built:2", 0, 120}, 7200, TargetVerdict::Met},
        {{"b", "floor_built:2", 0, 60}, 7200, TargetVerdict::Missed},
        {{"c", "factory_unlocked:2", 0, 3600}, 7200, TargetVerdict::Missed},
        {{"d", "world_complete:100", 36000, 72000}, 7200, TargetVerdict::NotReached},  // run too short to tell
        {{"e", "world_complete:100", 36000, 72000}, 86400, TargetVerdict::Missed},
        {{"f", "income_flat", 0, 3600}, 7200, TargetVerdict::Met},
        {{"g", "first_prestige", 0, inf}, 7200, TargetVerdict::NotReached},
        {{"h", "nonsense", 0, 1}, 7200, TargetVerdict::Missed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::CheckTarget(c.target, milestones, c.simulated, 1800).verdict, c.verdict) << c.target.name;
}
