/*
 * Checks how balance targets are read from a Markdown table and judged against a simulated run.
 * Parsing turns table rows into BalanceTarget values whose bounds are in seconds where the cell
 * gives a time unit, and CheckTarget then sets one target against a list of milestones and a
 * RunMeasures. The verdict is Met, Missed or NotReached, the last being for runs that cannot
 * settle the question yet. The checking tests build their targets by hand, so they do not depend
 * on the parser.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/BalanceTargets.h"

using game::BalanceTarget;
using game::Milestone;
using game::TargetVerdict;

// The prose line with a bar must not be taken for a table row, which the count of five targets
// proves. The rows differ on purpose: signs or ASCII operators, backticks around a metric, a
// description after a colon, and ranges written with an ellipsis or a hyphen.
TEST(BalanceTargetsTest, ParsesTheTargetsTable) {
    const std::string text =
        "# Balance\n\nSome prose | with a bar.\n\n"
        "| target | player | metric | bound |\n|---|---|---|---|\n"
        "| second_floor | eager | t_floor_2: time floor 2 is built | ≤ 150 |\n"
        "| second_factory | reference | `t_factory_2` | <= 1.5 h |\n"
        "| world_done | eager | t_world_100: all floors | 36000 … 72000 |\n"
        "| keeps_growing | eager | longest_stall | 1-3 h |\n"
        "| late | eager | t_prestige | ≥ 90 |\n";
    std::vector<BalanceTarget> targets;
    std::string error;
    ASSERT_TRUE(game::ParseBalanceTargets(text, targets, error)) << error;
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_EQ(targets[0].metric, "t_floor_2");
    EXPECT_EQ(targets[0].player, "eager");
    EXPECT_EQ(targets[0].high, 150);
    // The unit scales the bound to seconds: 1.5 h is 1.5 * 3600 = 5400.
    EXPECT_EQ(targets[1].high, 5400);
    EXPECT_EQ(targets[2].low, 36000);
    EXPECT_EQ(targets[2].high, 72000);
    // A unit at the end of a range covers both ends, so 1-3 h gives 3600 and 10800.
    EXPECT_EQ(targets[3].low, 3600);
    EXPECT_EQ(targets[3].high, 10800);
    EXPECT_EQ(targets[4].low, 90);
    // A bound with only a minimum leaves the top open as infinity, so no value can be too high for
    // it.
    EXPECT_EQ(targets[4].high, std::numeric_limits<double>::infinity());

    targets.clear();
    // A bound that cannot be read fails the parse, and the error quotes the cell so that the row
    // can be found. Text without a table fails as well, rather than giving an empty list.
    EXPECT_FALSE(game::ParseBalanceTargets(
        "| target | metric | bound |\n|---|---|---|\n| x | t_floor_2 | soon |\n", targets, error));
    EXPECT_NE(error.find("soon"), std::string::npos);
    EXPECT_FALSE(game::ParseBalanceTargets("no table here\n", targets, error));
}

TEST(BalanceTargetsTest, Verdicts) {
    // Floor 2 is reached at 100 s, which meets a limit of 120 and misses 60; factory 2 at 4000 s
    // misses 3600.
    const std::vector<Milestone> milestones = {{100, "floor 2 built", "floor", 2},
                                               {4000, "factory 2 unlocked", "factory", 2}};
    struct Case {
        BalanceTarget target;
        double simulated;
        TargetVerdict verdict;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // An absent milestone is judged by the time played: after 7200 s a window ending at 72000 is
    // still open, after 86400 s it has passed. With an infinite upper bound it stays NotReached,
    // while an unknown metric counts as Missed.
    const Case cases[] = {
        {{"a", "", "t_floor_2", 0, 120, ""}, 7200, TargetVerdict::Met},
        {{"b", "", "t_floor_2", 0, 60, ""}, 7200, TargetVerdict::Missed},
        {{"c", "", "t_factory_2", 0, 3600, ""}, 7200, TargetVerdict::Missed},
        {{"d", "", "t_world_100", 36000, 72000, ""},
         7200,
         TargetVerdict::NotReached},  // run too short to tell
        {{"e", "", "t_world_100", 36000, 72000, ""}, 86400, TargetVerdict::Missed},
        {{"f", "", "longest_stall", 0, 3600, ""}, 7200, TargetVerdict::Met},
        {{"g", "", "longest_wait", 0, 60, ""}, 7200, TargetVerdict::Missed},
        {{"h", "", "t_prestige", 0, inf, ""}, 7200, TargetVerdict::NotReached},
        {{"i", "", "nonsense", 0, 1, ""}, 7200, TargetVerdict::Missed},
    };
    for (const Case& c : cases) {
        // Both 300 and 1800 lie between the limits used below, 60 for the wait and 3600 for the
        // stall.
        const game::RunMeasures measures{c.simulated, 300, 1800, {}, {}, {}};
        EXPECT_EQ(game::CheckTarget(c.target, milestones, measures).verdict, c.verdict)
            << c.target.name;
    }
}

TEST(BalanceTargetsTest, RunsColumnAndMeasuredValues) {
    std::vector<BalanceTarget> targets;
    std::string error;
    ASSERT_TRUE(game::ParseBalanceTargets(
        "| target | player | runs | metric | bound |\n|---|---|---|---|---|\n"
        "| a | | ads | ads_speedup: ratio | ≤ 1.5 |\n"
        "| b | eager | | away_pay | ≥ 30 min |\n"
        "| c | eager, reference | | t_first_purchase | ≤ 15 |\n",
        targets, error))
        << error;
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].runs, "ads");
    EXPECT_EQ(targets[0].player, "");
    // A player cell lists the players the row is checked for; an empty one means all.
    for (const char* player : {"eager", "reference", "casual"}) {
        EXPECT_TRUE(targets[0].WrittenFor(player)) << player;
        EXPECT_EQ(targets[1].WrittenFor(player), std::string(player) == "eager") << player;
        EXPECT_EQ(targets[2].WrittenFor(player), std::string(player) != "casual") << player;
    }
    EXPECT_EQ(targets[1].runs, "");
    EXPECT_EQ(targets[1].low, 1800);
    // The runs cell accepts "ads" or nothing in the rows above, but an unknown word is an error
    // that quotes it.
    EXPECT_FALSE(game::ParseBalanceTargets(
        "| target | runs | metric | bound |\n|---|---|---|---|\n| a | sometimes | x | ≤ 1 |\n",
        targets, error));
    EXPECT_NE(error.find("sometimes"), std::string::npos);

    const double inf = std::numeric_limits<double>::infinity();
    // The three maps hold different kinds of knowledge: values are final figures, atLeast holds
    // lower bounds, and pending gives the reason a figure is not there yet.
    game::RunMeasures measures{96 * 3600.0, 0, 0, {}, {}, {}};
    measures.atLeast["partial"] = 1.6;
    measures.values["ads_speedup"] = 1.6;
    measures.values["away_pay"] = 1800;
    measures.pending["t_content_complete"] = "the last world is not complete";
    measures.pending["world_step"] = "fewer than two worlds played";
    struct Case {
        BalanceTarget target;
        TargetVerdict verdict;
    };
    // world_step stays NotReached although the 345600 s played far exceed its limit of 1.5: it is
    // a ratio, so the time played says nothing about it.
    const Case cases[] = {
        {{"r", "", "ads_speedup", 0, 1.5, ""}, TargetVerdict::Missed},
        {{"p", "", "away_pay", 1800, inf, ""}, TargetVerdict::Met},  // the bound is inclusive
        // "At least 72 h" holds once 96 h are played without the moment arriving...
        {{"l", "", "t_content_complete", 72 * 3600.0, inf, ""}, TargetVerdict::Met},
        // ...and "by 80 h" has failed, while "by 100 h" cannot be judged yet.
        {{"m", "", "t_content_complete", 0, 80 * 3600.0, ""}, TargetVerdict::Missed},
        {{"n", "", "t_content_complete", 0, 100 * 3600.0, ""}, TargetVerdict::NotReached},
        {{"w", "", "world_step", 0, 1.5, ""}, TargetVerdict::NotReached},
        // A lower bound already above "at most" fails; below it nothing is known yet.
        {{"x", "", "partial", 0, 1.5, ""}, TargetVerdict::Missed},
        {{"y", "", "partial", 0, 2, ""}, TargetVerdict::NotReached},
        {{"z", "", "partial", 1.5, inf, ""}, TargetVerdict::Met},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::CheckTarget(c.target, {}, measures).verdict, c.verdict) << c.target.name;

    // A figure that three digits would print as its bound gets the digits that tell them apart.
    measures.values["slowdown"] = 1.00398;
    measures.values["even"] = 1.0;
    const BalanceTarget slowdown{"s", "", "slowdown", 0, 1, ""}, even{"e", "", "even", 0, 1, ""};
    EXPECT_EQ(game::CheckTarget(slowdown, {}, measures).detail, "1.004");
    EXPECT_EQ(game::CheckTarget(even, {}, measures).detail, "1");
    EXPECT_EQ(game::CheckTarget({"r", "", "ads_speedup", 0, 1.5, ""}, {}, measures).detail, "1.6");
}
