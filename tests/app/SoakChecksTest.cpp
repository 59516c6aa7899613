/*
 * Feeds the soak run's checks hand-made JSON states, window lists and object counts, without
 * starting a game. The checks answer with text: an empty string means nothing was found, anything
 * else names the place and the value, and most tests compare that text exactly. Cases are built by
 * altering a state that passes, so a message can be traced to the one change that caused it. The
 * last test pairs two calls: SavedPart strips a state first, then FirstDifference compares what is
 * left of two states.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/SoakChecks.h"

namespace {

using nlohmann::json;

TEST(SoakChecksTest, NumbersAndBalances) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both checks must accept this state before it is altered. The factories are an array, so
    // /factories/1 below is the second entry, the one with id 2.
    json good = {{"cash", 10.5},
                 {"diamonds", 0},
                 {"factories", {{{"id", 1}, {"coin", 3.0}}, {{"id", 2}, {"coin", 0.0}}}}};
    EXPECT_EQ(game::FindBadNumber(good), "");
    EXPECT_EQ(game::CheckBalances(good), "");

    struct Case {
        json::json_pointer at;
        double value;
        std::string number;   // FindBadNumber
        std::string balance;  // CheckBalances
    };
    // Each fault belongs to one check only: NaN and infinity are reported by FindBadNumber while
    // CheckBalances stays silent, and negative amounts the other way round. The path counts array
    // entries from 0 while the balance message says factory 2 for the same entry. The -5 is stored
    // as a double, hence "-5.0" in the text.
    const Case cases[] = {
        {json::json_pointer("/cash"), nan, "not a finite number at /cash", ""},
        {json::json_pointer("/factories/1/coin"), inf, "not a finite number at /factories/1/coin",
         ""},
        {json::json_pointer("/cash"), -1.0, "", "negative cash: -1.0"},
        {json::json_pointer("/diamonds"), -5, "", "negative diamonds: -5.0"},
        {json::json_pointer("/factories/1/coin"), -0.5, "", "negative pool in factory 2: -0.5"},
        {json::json_pointer("/research"), -1.0, "", ""},  // not a balance
    };
    for (const Case& c : cases) {
        // A fresh copy keeps one case's bad value out of the next. Indexing by pointer creates a
        // missing key, which is how /research gets into a state that lacks it.
        json j = good;
        j[c.at] = c.value;
        EXPECT_EQ(game::FindBadNumber(j), c.number) << c.at.to_string();
        EXPECT_EQ(game::CheckBalances(j), c.balance) << c.at.to_string();
    }
}

TEST(SoakChecksTest, OpenWindows) {
    EXPECT_EQ(game::CheckOpenWindows({"MainWindow", "TopDataWindow"}, 5), "");
    // Three entries are within the limit of 5, so the repeated name alone must cause the report.
    EXPECT_EQ(game::CheckOpenWindows({"MainWindow", "ShopWindow", "ShopWindow"}, 5),
              "window ShopWindow is on the open list twice");
    EXPECT_EQ(game::CheckOpenWindows({"A", "B", "C"}, 2), "3 windows open (at most 2 expected)");
}

TEST(SoakChecksTest, ObjectTrendTellsALeakFromTheGameBeingBuilt) {
    struct Case {
        const char* what;
        std::vector<size_t> counts;
        bool fault;
    };
    // With 40 samples, leak climbs from 100 to 880. built reaches 520 at i = 14 and stays there,
    // without a jump where the formula changes. noisy stays between 300 and 349. slowLeak ends at
    // 517, below built's final count, so the size reached cannot tell the two apart; only the
    // continuing growth can.
    std::vector<size_t> leak, slowLeak, built, noisy;
    for (size_t i = 0; i < 40; ++i) {
        leak.push_back(100 + 20 * i);                  // every step leaves objects behind
        built.push_back(i < 15 ? 100 + 30 * i : 520);  // floors and windows made, then steady
        noisy.push_back(300 + (i * 37) % 50);          // products come and go
        // A big build first, then a button of 3 objects left behind at each sample.
        slowLeak.push_back(i < 10 ? 100 + 30 * i : 400 + 3 * i);
    }
    const Case cases[] = {
        {"leak", leak, true},
        {"slow leak after the build", slowLeak, true},
        {"built then steady", built, false},
        {"noisy but flat", noisy, false},
        {"too few samples", {10, 100, 1000}, false},
    };
    for (const Case& c : cases) {
        // A trend accumulates what it is given, so each case needs its own. The three-sample case
        // grows tenfold at each step and must still give no fault.
        game::ObjectTrend trend;
        for (size_t n : c.counts) trend.Add(n);
        EXPECT_EQ(!trend.Fault().empty(), c.fault) << c.what << ": " << trend.Fault();
    }
}

TEST(SoakChecksTest, SavedPartLeavesOutWhatAStartRebuilds) {
    const json before = {{"frame", 100},
                         {"gameTime", 2.5},
                         {"cash", 12.0},
                         {"openWindows", {"ShopWindow"}},
                         {"speedBoost", {{"running", true}}},
                         {"totalIncomePerSecond", 30.0},
                         {"factories",
                          {{{"id", 1},
                            {"incomePerSecond", 30.0},
                            {"floors",
                             {{{"level", 3}, {"productsInFlight", 2}},
                              {{"level", 0}, {"state", "CompleteCutDown"}}}}}}}};
    // Differs from the first state in the frame, the open windows, the boost, both income figures,
    // the products in flight and a floor's state, and has no gameTime at all. Cash, ids and levels
    // are equal, and those must be enough for the two to count as the same save.
    json after = {{"frame", 7},
                  {"cash", 12.0},
                  {"openWindows", json::array()},
                  {"speedBoost", {{"running", false}}},
                  {"totalIncomePerSecond", 10.0},
                  {"factories",
                   {{{"id", 1},
                     {"incomePerSecond", 10.0},
                     {"floors",
                      {{{"level", 3}, {"productsInFlight", 0}},
                       {{"level", 0}, {"state", "WaitCutDown"}}}}}}}};
    // Income is three times higher while the boost that ended with the run was on.
    EXPECT_TRUE(game::SpeedBoostRunning(before));
    EXPECT_FALSE(game::SpeedBoostRunning(after));
    // The flag is true because the boost was running in one of the states; the incomes of 30 and
    // 10 are then not compared.
    EXPECT_EQ(game::FirstDifference(game::SavedPart(before, true), game::SavedPart(after, true)),
              "");
    // Two saved values now differ. The message gives /cash, though it was changed second, and only
    // counts the other.
    after["factories"][0]["floors"][0]["level"] = 2;
    after["cash"] = 11.0;
    EXPECT_EQ(game::FirstDifference(game::SavedPart(before, true), game::SavedPart(after, true)),
              "/cash: 12.0 vs 11.0 (and 1 more)");
    // Without the boost the income is saved state as any other.
    json plain = before;
    // The boost is off on both sides and the flag is false, so an income of 29 against 30 must be
    // reported. It is the only difference, so no count follows it.
    plain["speedBoost"]["running"] = false;
    after = plain;
    after["factories"][0]["incomePerSecond"] = 29.0;
    EXPECT_EQ(game::FirstDifference(game::SavedPart(plain, false), game::SavedPart(after, false)),
              "/factories/0/incomePerSecond: 30.0 vs 29.0");
}

}  // namespace
