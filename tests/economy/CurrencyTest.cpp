/*
 * Checks how the gold and diamond balances are changed, rounded, stored and announced. A gold
 * write rounds the new balance to a whole number, saves it at once, sends the change with the new
 * balance and reports the amount to missions. Diamonds announce their changes but report nothing.
 */
#include "EconomyFixture.h"
#include "shell/LocalSave.h"

using game::CurrencyMgr;
using game::SendType;

using CurrencyTest = EconomyTest;

TEST_F(CurrencyTest, WritesRoundHalfEvenAnnounceAndReport) {
    struct Case {
        double start;
        bool add;
        double value;
        double balance;
        double change;
        double reported;  // mission amount
        int missionType;
    };
    // The messages carry the unrounded amount even where rounding swallows it: 0 + 0.5 leaves a
    // balance of 0 but announces 0.5. Mission type 200 is an earn, 300 a spend.
    const Case cases[] = {
        {0, true, 0.5, 0, 0.5, 0.5, 200},                                      // half to even: 0
        {0, true, 1.5, 2, 1.5, 1.5, 200},   {4, false, 10, -6, -10, 10, 300},  // no lower bound
        {0, false, -10, 10, 10, 10, 300},    // spend reports the absolute value
        {2.0, true, 0.5, 2, 0.5, 0.5, 200},  // 2.5 -> 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto& currency = CurrencyMgr::Instance();
        // Set before the logs exist, so they record only the write under test.
        currency.SetGold(c.start);
        MessageLog gold(SendType::GoldChange), mission(SendType::MissionValueAdd);
        c.add ? currency.AddCoin(c.value) : currency.MinusCoin(c.value);
        EXPECT_EQ(currency.Gold(), c.balance);
        ASSERT_EQ(gold.count, 1);
        EXPECT_EQ(gold.payloads[0], (std::vector<double>{c.change, c.balance}));
        ASSERT_EQ(mission.count, 1);
        EXPECT_EQ(mission.payloads[0], (std::vector<double>{double(c.missionType), c.reported, 0}));
        EXPECT_EQ(game::LocalSave::GetString("Gold", ""), game::LocalSave::FormatWhole(c.balance));
    }
}

TEST_F(CurrencyTest, LoadsStoredBalancesWithoutAnnouncing) {
    // Text that is not a number loads as 0.
    game::LocalSave::SetString("Gold", "abc");
    game::LocalSave::SetString("Diamond", "123");
    MessageLog diamonds(SendType::DiamondChange);
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 123);
    EXPECT_EQ(diamonds.count, 0);
    // Diamond writes announce but report nothing to missions.
    MessageLog mission(SendType::MissionValueAdd);
    CurrencyMgr::Instance().AddDiamond(7);
    EXPECT_EQ(diamonds.count, 1);
    EXPECT_EQ(mission.count, 0);
    EXPECT_EQ(game::LocalSave::GetString("Diamond", ""), "130");
}
