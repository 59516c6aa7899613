/*
 * Checks the command-line parser by handing it argument lists and reading back the struct it
 * returns. The first test follows accepted options into the part that uses them: with --simulate
 * the shared values are read from `sim`, without it from `host`. The second runs a table of bad
 * argument lists and compares the error text, then a few accepted limits. An empty `error` means
 * success, so it is asserted before the parsed values are relied on.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

// One table of options serves the hosts and the simulator; shared options set both.
TEST(OptionsTest, SharedOptionsReachTheHostAndTheSimulator) {
    // The list starts at the first option; no program name goes in front.
    const game::CommandLine sim = game::ParseCommandLine(
        {"--simulate", "2", "--seed", "9", "--dt", "0.5", "--content", "c", "--ads"});
    // ASSERT ends the test here, since the values below mean little after a failed parse.
    ASSERT_EQ(sim.error, "");
    EXPECT_TRUE(sim.simulate);
    EXPECT_EQ(sim.sim.hours, 2.0);
    EXPECT_EQ(sim.sim.seed, 9u);
    EXPECT_EQ(sim.sim.dt, 0.5f);
    EXPECT_EQ(sim.sim.contentDir, "c");
    EXPECT_TRUE(sim.sim.ads);
    // --ads alone gives no rate, so this is the default of 6 an hour; the next case replaces it
    // with 3.
    EXPECT_EQ(sim.sim.adsPerHour, 6.0);
    EXPECT_EQ(sim.sim.awayHours, 0.0);
    EXPECT_TRUE(sim.sim.research);

    // An ad budget implies ads; time away is hours a day.
    const game::CommandLine budget =
        game::ParseCommandLine({"--simulate", "2", "--ads-per-hour", "3", "--away", "8"});
    ASSERT_EQ(budget.error, "");
    EXPECT_TRUE(budget.sim.ads);
    EXPECT_EQ(budget.sim.adsPerHour, 3.0);
    EXPECT_EQ(budget.sim.awayHours, 8.0);
    EXPECT_EQ(budget.sim.prestige, "off");
    EXPECT_EQ(game::ParseCommandLine({"--simulate", "2", "--prestige", "top"}).sim.prestige, "top");

    // A player that skips research.
    const game::CommandLine skip = game::ParseCommandLine({"--simulate", "2", "--no-research"});
    ASSERT_EQ(skip.error, "");
    EXPECT_FALSE(skip.sim.research);

    // The pacing is the policy's own unless given (0 until the simulator fills it in).
    const game::CommandLine casual =
        game::ParseCommandLine({"--simulate", "2", "--policy", "casual", "--sitting", "1.5"});
    ASSERT_EQ(casual.error, "");
    EXPECT_EQ(casual.sim.policy, "casual");
    EXPECT_EQ(casual.sim.sittingHours, 1.5);
    // Zero here means "not given", not an interval of zero hours.
    EXPECT_EQ(casual.sim.collectEvery, 0.0);
    EXPECT_EQ(casual.sim.checkEvery, 0.0);

    // The same three shared options as the first case, now without --simulate.
    const game::CommandLine host =
        game::ParseCommandLine({"--headless", "--seed", "9", "--dt", "0.5", "--content", "c"});
    ASSERT_EQ(host.error, "");
    EXPECT_FALSE(host.simulate);
    EXPECT_EQ(host.host.seed, 9u);
    EXPECT_EQ(host.host.dt, 0.5f);
    EXPECT_EQ(host.host.contentDir, "c");
}

// The messages are compared whole, so rewording one in the parser means changing its row here.
TEST(OptionsTest, WrongArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The frame limit is seconds divided by dt: 86400 / 0.001 is 86,400,000 frames and is refused,
    // while 10000 / 0.001 is exactly 10,000,000 and passes in the loop further down. The nan row
    // matters because nan compares false with both bounds, so a test for "too small or too large"
    // would let it through. The path ./sub/../rec.txt reduces to rec.txt, so comparing the raw
    // strings would miss that match.
    const Case cases[] = {
        {{"--policy", "greedy"}, "--policy needs --simulate"},
        {{"--no-research"}, "--no-research needs --simulate"},
        {{"--simulate", "1", "--script", "x"}, "--script is not a simulator option"},
        {{"--simulate", "0"}, "--simulate takes a positive number of hours"},
        {{"--seed", "-1"}, "--seed takes a non-negative integer"},
        {{"--dt", "11"}, "--dt takes seconds between 0.001 and 10"},
        {{"--dt", "1e-9"}, "--dt takes seconds between 0.001 and 10"},
        {{"--dt", "1e-45"}, "--dt takes seconds between 0.001 and 10"},
        {{"--dt", "nan"}, "--dt takes seconds between 0.001 and 10"},
        {{"--headless", "--dt", "0.001", "--seconds", "86400"},
         "--seconds at that --dt is more than 10000000 frames"},
        {{"--export-save", ""}, "--export-save needs a file name ('-' for standard output)"},
        {{"--import-save", ""}, "--import-save needs a file name"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--headless", "--script", "rec.txt", "--record", "rec.txt"},
         "--record rec.txt is the --script file: recording would write over the script it "
         "replays"},
        {{"--headless", "--script", "rec.txt", "--record", "./sub/../rec.txt"},
         "--record ./sub/../rec.txt is the --script file: recording would write over the script "
         "it replays"},
        {{"--dt"}, "--dt needs a value"},
        {{"--seconds", "1e300"}, "--seconds takes 0 to 86400 seconds"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--simulate", "1", "--away", "24"},
         "--away takes a number of hours above 0 and below 24"},
        {{"--simulate", "1", "--ads-per-hour", "0"},
         "--ads-per-hour takes a positive number of ads"},
        {{"--simulate", "1", "--sitting", "0"}, "--sitting takes a positive number of hours"},
        {{"--simulate", "1", "--prestige", "always"}, "--prestige takes off, worth or top"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row.
    for (const Case& c : cases) EXPECT_EQ(game::ParseCommandLine(c.args).error, c.error);
    // Bounds that still run.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--dt", "0.001", "--seconds", "10000"},
          std::vector<std::string>{"--headless", "--script", "a.txt", "--record", "b.txt"}})
        EXPECT_EQ(game::ParseCommandLine(args).error, "");
}
