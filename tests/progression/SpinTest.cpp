/*
 * Checks how a draw picks a wheel sector by weight and what that sector pays. Start loads the
 * tables held by the fixture; a number passed to GetSpinIndex or Spin fixes the draw, and a call
 * without one draws at random. Spin credits the currency at once, while ShowPayout takes its
 * result later and only sends the fly-coin messages.
 */
#include "ProgressionFixture.h"
#include "progression/SpinInfo.h"

using game::CurrencyMgr;
using game::SendType;
using game::SpinMgr;

using SpinTest = ProgressionTest;

TEST_F(SpinTest, TheWalkStopsAtTheFirstRowReachingTheDraw) {
    Start();
    EXPECT_EQ(SpinMgr::Instance().totalProbability, 100);
    // The pairs sit on the edges of the running sums: weights 10, 30 and 60 give 1 to 10, 11 to 40
    // and 41 to 100. A draw past the total finds no row and gives 0.
    const std::pair<int, int> draws[] = {{1, 1}, {10, 1}, {11, 2}, {40, 2}, {41, 3}, {100, 3}};
    for (const auto& [r, index] : draws) EXPECT_EQ(SpinMgr::Instance().GetSpinIndex(r), index) << r;
    EXPECT_EQ(SpinMgr::Instance().GetSpinIndex(101), 0);
}

TEST_F(SpinTest, SeededDrawsFollowTheWeights) {
    Start();
    int counts[4] = {};
    for (int i = 0; i < 3000; ++i) {
        const int index = SpinMgr::Instance().GetSpinIndex();
        ASSERT_GE(index, 1);
        ASSERT_LE(index, 3);
        ++counts[index];
    }
    // The margins leave more than three standard deviations, which are about 16, 25 and 27 for
    // these weights over 3000 draws.
    EXPECT_NEAR(counts[1], 300, 60);
    EXPECT_NEAR(counts[2], 900, 90);
    EXPECT_NEAR(counts[3], 1800, 120);
}

TEST_F(SpinTest, ZeroWeightsAndAnEmptyWheelDrawNothing) {
    tables["spin"] =
        "spins\nIndex\tRewardType\tValue\tProbability\n1\tCoin\t600\t0\n2\tDiamond\t5\t4\n";
    Start();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(SpinMgr::Instance().GetSpinIndex(), 2);
    tables["spin"] = "spins\nIndex\tRewardType\tValue\tProbability\n";
    // Drops the manager built from the earlier rows, so that the second Start loads the empty
    // wheel.
    game::ResetAllSingletons();
    Start();
    EXPECT_EQ(SpinMgr::Instance().GetSpinIndex(), 0);
    const auto result = SpinMgr::Instance().Spin();
    EXPECT_EQ(result.info, nullptr);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
}

// The spin pays; only ShowPayout bursts, and it pays nothing more.
TEST_F(SpinTest, ASpinPaysAtOnceAndItsPayoutOnlyBursts) {
    Start();
    SetIncome(5);
    MessageLog fly(SendType::ShowFlyCoin);
    // A draw of 7 lands in sector 1, which pays 600 times the income: 600 * 5 = 3000.
    auto coin = SpinMgr::Instance().Spin(7);
    EXPECT_EQ(coin.index, 1);
    EXPECT_EQ(coin.value, 3000);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3000);
    EXPECT_TRUE(Logged(platform::LogLevel::Info, "Get Spin: 1"));
    auto diamond = SpinMgr::Instance().Spin(11);
    EXPECT_EQ(diamond.index, 2);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
    auto item = SpinMgr::Instance().Spin(41);
    EXPECT_EQ(item.index, 3);
    EXPECT_EQ(item.value, 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3000);  // an Item sector pays nothing here
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
    EXPECT_EQ(fly.count, 0);
    for (const auto& r : {coin, diamond, item}) SpinMgr::ShowPayout(r);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3000);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5);
    ASSERT_EQ(fly.count, 3);
    EXPECT_EQ(fly.payloads[0][0], 0);  // Cash, 20 coins
    EXPECT_EQ(fly.payloads[0][2], 20);
    EXPECT_EQ(fly.payloads[1][0], 1);  // Diamond, one icon per diamond
    EXPECT_EQ(fly.payloads[1][2], 5);
    EXPECT_EQ(fly.payloads[2][0], 0);
}
