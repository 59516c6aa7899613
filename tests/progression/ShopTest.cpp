/*
 * Follows shop items from the table through their unlock checks to purchase, payout and saved
 * state. Buying goes through the same action as the shop's button, and its effects are read from
 * the balances, the boost timer, the last tip shown and the recorded messages. Time warps and
 * boosts can be bought again and again, while an item of another kind is unlocked once and
 * remembered in the save.
 */
#include "ProgressionFixture.h"
#include "actions/PlayerActions.h"
#include "config/RefShop.h"
#include "economy/BoostTimer.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "shell/LocalSave.h"
#include "shell/TimeMgr.h"
#include "shell/ToolMgr.h"
#include "ui/MsgTipWindow.h"

using game::CurrencyMgr;
using game::SendType;
using game::ShopItemInfo;
using game::ShopItemState;
using game::ShopMgr;
using platform::LogLevel;

using ShopTest = ProgressionTest;

namespace {
// Gives null, and logs an error, for an id that is not in the table; callers that dereference the
// result must pass a known id.
ShopItemInfo* Item(int id) {
    return ShopMgr::Instance().GetItemInfo(id);
}
}  // namespace

namespace {
// The shop row's buy button.
bool Buy(int id) {
    game::ShopItemInfo* item = game::ShopMgr::Instance().GetItemInfo(id);
    // An unknown id counts as a failed purchase and does not reach the action.
    return item && game::actions::BuyShopItem(*item).done();
}
}  // namespace

TEST_F(ShopTest, ItemsAreGroupedByKindInTableOrder) {
    Start();
    // Item 7 has another kind, so it appears in neither list.
    auto warps = ShopMgr::Instance().GetTypeList(game::ItemType::TimeWarp);
    auto boosts = ShopMgr::Instance().GetTypeList(game::ItemType::Boost);
    ASSERT_EQ(warps.size(), 3u);
    EXPECT_EQ(warps[0]->refShop->ItemId, 1);
    EXPECT_EQ(warps[1]->refShop->ItemId, 4);
    EXPECT_EQ(warps[2]->refShop->ItemId, 6);
    ASSERT_EQ(boosts.size(), 3u);
    EXPECT_EQ(boosts[2]->refShop->ItemId, 5);
    EXPECT_EQ(Item(1)->itemState, ShopItemState::Lock);
    EXPECT_EQ(Item(99), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "error RefShop key:99"));
}

TEST_F(ShopTest, UnlockKindsAndTheirRefusals) {
    Start();
    struct Case {
        int item;
        double cash;
        double diamonds;
        bool can;
        const char* error;  // logged by the check, or nullptr
    };
    // The pairs 999 and 1000, 49 and 50 sit on either side of the price, so a balance equal to
    // Param must be accepted. The last two rows hold plenty of money to show that it does not help
    // with Task or AD items.
    const Case cases[] = {
        {6, 0, 0, true, nullptr},     // None: always
        {3, 999, 0, false, nullptr},  // Gold: the balance must reach Param
        {3, 1000, 0, true, nullptr},
        {1, 0, 49, false, nullptr},  // Diamond
        {1, 0, 50, true, nullptr},
        {4, 1e9, 1e9, false, "taskinfo is null:7"},  // Task: the tracker is not started
        {5, 1e9, 1e9, false, "not define type:AD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        platform::Log::StartCapture();
        CurrencyMgr::Instance().SetGold(c.cash);
        CurrencyMgr::Instance().SetDiamond(c.diamonds);
        EXPECT_EQ(Item(c.item)->CanUnLock(), c.can);
        if (c.error) {
            EXPECT_TRUE(Logged(LogLevel::Error, c.error));
        }
    }
    // A Gold item's progress text shows the balance, green once it is reached.
    CurrencyMgr::Instance().SetGold(999);
    EXPECT_EQ(Item(3)->GetProgress(), "<color=#FF0000>999</color>/1000");
    CurrencyMgr::Instance().SetGold(1000);
    EXPECT_EQ(Item(3)->GetProgress(), "<color=#00FF00>1000</color>/1000");
    EXPECT_EQ(Item(3)->GetDesc(), "x2 for 1000 cash");
    EXPECT_EQ(Item(1)->GetDesc(), "");
}

TEST_F(ShopTest, TimeWarpPaysItsSecondsOfIncomeAndStaysBuyable) {
    Start();
    SetIncome(2.5);
    // Enough for two purchases at 50, with 20 left over for the refusal at the end.
    CurrencyMgr::Instance().SetDiamond(120);
    MessageLog fly(SendType::ShowFlyCoin), granted(SendType::UnLockItemSuccess),
        earned(SendType::MissionValueAdd);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(Buy(1));
        // Each purchase pays 2.5 x 3600 = 9000, so the balance is 9000 and then 18000.
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 9000.0 * round);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 120 - 50 * round);
        EXPECT_EQ(game::MsgTipWindow::LastTip(),
                  "Get " + game::ToolMgr::Instance().ACNum(9000, false, 3) + " Cash!");
        // Returning to Lock is what keeps the item buyable; for the same reason no unlock key is
        // saved.
        EXPECT_EQ(Item(1)->itemState, ShopItemState::Lock);
    }
    ASSERT_EQ(fly.count, 2);
    EXPECT_EQ(fly.payloads[0][0], 0);  // Cash
    EXPECT_EQ(fly.payloads[0][2], 20);
    ASSERT_EQ(granted.count, 2);
    EXPECT_EQ(granted.payloads[0][0], 2);                                // still Lock
    EXPECT_EQ(earned.payloads[0], (std::vector<double>{200, 9000, 0}));  // reported as earned cash
    EXPECT_FALSE(game::LocalSave::HasKey("UnLockItemId1"));
    // Third time: 20 diamonds left.
    game::MsgTipWindow::ShowTip("");
    EXPECT_FALSE(Buy(1));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Not much diamonds");
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 20);
}

TEST_F(ShopTest, BoostStartsOrExtendsItsTimer) {
    Start();
    // The clock does not move during this test, so the end times below can be compared exactly.
    const int64_t now = game::TimeMgr::GetTimeStamp(true);
    game::BoostTimer* timer = game::BoostMgr::Instance().GetTimer(game::BoostType::Boost_x5);
    CurrencyMgr::Instance().SetDiamond(49);
    EXPECT_FALSE(Buy(2));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Not much diamonds");
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 49);
    // A timer that ends no later than now is not running, so the refused purchase started nothing.
    EXPECT_LE(timer->TotalTime(), now);

    CurrencyMgr::Instance().SetDiamond(100);
    ASSERT_TRUE(Buy(2));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 50);
    // An idle timer starts from now. The second purchase finds it running and adds another 600
    // seconds to its end, giving now + 1200.
    EXPECT_EQ(timer->TotalTime(), now + 600);
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Get x5 Boost!");
    ASSERT_TRUE(Buy(2));
    EXPECT_EQ(timer->TotalTime(), now + 1200);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    // A cash-threshold item costs no cash; a failed cash condition shows nothing.
    game::MsgTipWindow::ShowTip("");
    EXPECT_FALSE(Buy(3));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "");
    // For a Gold item Param is a balance to reach, not a price: 1000 is enough and stays
    // untouched.
    CurrencyMgr::Instance().SetGold(1000);
    ASSERT_TRUE(Buy(3));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1000);
}

TEST_F(ShopTest, UnlockRequestsLogTheirRefusals) {
    Start();
    // The message path has no return value, so a refusal shows up in the log alone.
    game::Send::SendMsg(SendType::TryUnLockItem, {int32_t{99}});
    EXPECT_TRUE(Logged(LogLevel::Error, "iteminfo is null:99"));
    game::Send::SendMsg(SendType::TryUnLockItem, {int32_t{1}});
    EXPECT_TRUE(Logged(LogLevel::Error, "Condition is Fail:1"));

    // An item of another kind is unlocked for good; the item in use reads InUse.
    EXPECT_EQ(Item(7)->TryUnLockItem(), game::UnLockItemResult::Success);
    EXPECT_EQ(Item(7)->itemState, ShopItemState::CanUse);
    EXPECT_TRUE(game::LocalSave::GetBool("UnLockItemId7", false));
    // A repeated request is told apart from a refused one: Unlocked means it was already done,
    // Fail that the condition is not met.
    EXPECT_EQ(Item(7)->TryUnLockItem(), game::UnLockItemResult::Unlocked);
    EXPECT_EQ(Item(1)->TryUnLockItem(), game::UnLockItemResult::Fail);
    MessageLog use(SendType::UseItemChange);
    ShopMgr::Instance().SetUseItemId(7);
    EXPECT_EQ(use.payloads.at(0)[0], 7);
    // The state is worked out by Refresh, so it is called after the item in use has changed.
    Item(7)->Refresh();
    EXPECT_EQ(Item(7)->itemState, ShopItemState::InUse);

    game::ResetAllSingletons();
    Start();
    // Both the unlock and the choice of item in use come back from the save.
    EXPECT_EQ(Item(7)->itemState, ShopItemState::InUse);
    // Item 6 costs nothing, yet it stays in Lock: meeting the condition does not change the state
    // until the item is unlocked.
    EXPECT_EQ(Item(6)->itemState, ShopItemState::Lock);
}
