/*
 * Presses the player's buttons through the functions in game::actions on the small economy of
 * EconomyTest, and checks what they return, show and change. The tests tell two failures apart:
 * Unavailable, for a button that is greyed or not offered, leaves no toast, while Refused comes
 * with one. That is why many checks look at the kind first and at the toast after it. Cash and
 * diamonds are set just before a press, so that the amount decides the outcome.
 */
#include <functional>

#include "EconomyFixture.h"
#include "actions/PlayerActions.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "services/RewardAd.h"
#include "ui/MsgTipWindow.h"

using game::ActionResult;
using game::CurrencyMgr;
using game::FloorState;
using game::MsgTipWindow;
namespace actions = game::actions;

// The buttons without an ad network: the checks, the toasts and the outcomes.
class PlayerActionsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Boot();
        MsgTipWindow::ShowTip("");
    }
    // The toast shown since the last call (and clears it).
    static std::string Toast() {
        // Clearing the tip makes the next call return an empty string unless a new toast came in
        // between.
        std::string t = MsgTipWindow::LastTip();
        MsgTipWindow::ShowTip("");
        return t;
    }
};

TEST_F(PlayerActionsTest, UpgradeBuysLevelsUntilTheCashRunsOut) {
    // Floor 1 has unlock time 0, so one press builds it; floor 2 with its 10 would start a timer
    // instead.
    ASSERT_TRUE(actions::BuildFloor(*Floor(1)).done());
    EXPECT_EQ(actions::UpgradeFloor(*Floor(2)).kind, ActionResult::Kind::Unavailable);  // unbuilt
    // Levels 2 and 3 cost 10 x 4 x 1 x 3 x (1, 2) = 120 and 240.
    CurrencyMgr::Instance().SetGold(400);
    // Five levels are asked for and two are paid: 400 - 120 - 240 = 40, and the next would cost
    // 120 x 3 = 360. The result reports the stop, while `count` keeps what was bought before it.
    const ActionResult r = actions::UpgradeFloor(*Floor(1), 5);
    EXPECT_EQ(r.kind, ActionResult::Kind::Unavailable);  // the greyed button does nothing
    EXPECT_EQ(r.tip, "Not much cash");
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(Floor(1)->Level(), 3);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 40);
    EXPECT_EQ(Toast(), "");
    EXPECT_FALSE(actions::CanUpgradeFloor(*Floor(1)));

    CurrencyMgr::Instance().SetGold(1e30);
    const ActionResult top = actions::UpgradeFloor(*Floor(1), 100);
    EXPECT_TRUE(top.done());
    // From level 3 it takes 22 steps to reach 25. Ending at the top counts as done even though 100
    // levels were asked for.
    EXPECT_EQ(top.count, 22);  // stops at level 25
    EXPECT_EQ(actions::UpgradeFloor(*Floor(1)).tip, "at the top level");
}

TEST_F(PlayerActionsTest, ThePrestigeButtonOpensItsWindowOnlyWhileAPrestigeIsLeft) {
    game::FloorInfo& floor = *Floor(1);
    EXPECT_EQ(actions::OpenPrestige(floor).kind, ActionResult::Kind::Unavailable);  // unbuilt
    ASSERT_TRUE(actions::BuildFloor(floor).done());
    EXPECT_EQ(actions::OpenPrestige(floor).kind, ActionResult::Kind::Unavailable);  // level 1
    CurrencyMgr::Instance().SetGold(1e30);
    ASSERT_TRUE(actions::UpgradeFloor(floor, 100).done());
    EXPECT_TRUE(actions::OpenPrestige(floor).done());
    EXPECT_EQ(Toast(), "");
    // The first floor has one prestige.
    floor.PrestigeUpgrade();
    // Climbing to the top once more rules out the level as the reason, so the used-up prestige is
    // what closes the button.
    ASSERT_TRUE(actions::UpgradeFloor(floor, 100).done());
    EXPECT_EQ(actions::OpenPrestige(floor).kind, ActionResult::Kind::Unavailable);
}

TEST_F(PlayerActionsTest, BuildTimerAndSkipsFollowTheFactoryPanel) {
    ASSERT_TRUE(actions::BuildFloor(*Floor(1)).done());
    EXPECT_EQ(actions::BuildFloor(*Floor(1)).tip, "already built");
    EXPECT_EQ(actions::BuildFloor(*Floor(3)).tip, "not the next floor to build");
    EXPECT_EQ(Toast(), "");
    CurrencyMgr::Instance().SetGold(0);
    EXPECT_EQ(actions::BuildFloor(*Floor(2)).kind, ActionResult::Kind::Refused);
    EXPECT_EQ(Toast(), "Not much cash");
    EXPECT_EQ(actions::SkipBuildWithDiamonds(*Floor(2)).kind, ActionResult::Kind::Unavailable);

    CurrencyMgr::Instance().SetGold(1e6);
    // No frame runs in this test after Boot, so the clock stands still and the timer cannot run
    // out between the checks.
    ASSERT_TRUE(actions::BuildFloor(*Floor(2)).done());
    EXPECT_EQ(Floor(2)->State, FloorState::WaitCutDown);
    EXPECT_EQ(actions::BuildFloor(*Floor(2)).tip, "the build timer is running");
    EXPECT_TRUE(actions::SkipOffered(*Floor(2)));
    CurrencyMgr::Instance().SetDiamond(0);
    EXPECT_EQ(actions::SkipBuildWithDiamonds(*Floor(2)).kind, ActionResult::Kind::Refused);
    EXPECT_EQ(Toast(), "Not much diamonds");
    // Without an ad ready: the toast, the timer goes on.
    EXPECT_EQ(actions::SkipBuildWithAd(*Floor(2)).tip, game::RewardAd::AD_NOT_READY);
    EXPECT_EQ(Toast(), game::RewardAd::AD_NOT_READY);
    EXPECT_EQ(Floor(2)->State, FloorState::WaitCutDown);

    CurrencyMgr::Instance().SetDiamond(100);
    ASSERT_TRUE(actions::SkipBuildWithDiamonds(*Floor(2)).done());
    EXPECT_EQ(Floor(2)->State, FloorState::CompleteCutDown);
    EXPECT_LT(CurrencyMgr::Instance().Diamond(), 100);
    // The skip only ends the timer; a second press on build is what opens the floor at level 1.
    ASSERT_TRUE(actions::BuildFloor(*Floor(2)).done());
    EXPECT_EQ(Floor(2)->Level(), 1);
}

// Every rewarded button asks for an ad first; without one nothing is granted.
TEST_F(PlayerActionsTest, RewardedButtonsWithoutAnAdShowTheToastAndGrantNothing) {
    ASSERT_TRUE(actions::BuildFloor(*Floor(1)).done());
    game::UpgradeInfo* research = game::UpgradeMgr::Instance().GetInfo(1);
    ASSERT_NE(research, nullptr);
    ASSERT_TRUE(actions::CanResearchFree(*research));
    // With a floor built and 120 seconds away there is an offline offer, so ClaimOfflineWithAd
    // fails for want of an ad and not for want of a reward.
    game::OfflineMgr::Instance().lastOffTime = 120;
    const double cash = CurrencyMgr::Instance().Gold();
    const std::function<ActionResult()> presses[] = {
        [&] { return actions::ResearchFree(*research); },
        [] { return actions::Spin(); },
        [] { return actions::ClaimFlyReward({game::FlyRewardType::Boost, 0}); },
        [] { return actions::ClaimFlyReward({game::FlyRewardType::Coin, 1000}); },
        [] { return actions::ClaimOfflineWithAd(); },
    };
    for (const auto& press : presses) {
        const ActionResult r = press();
        EXPECT_EQ(r.kind, ActionResult::Kind::Refused);
        EXPECT_EQ(r.tip, game::RewardAd::AD_NOT_READY);
        EXPECT_EQ(Toast(), game::RewardAd::AD_NOT_READY);
    }
    // One check for each kind of thing a press could have given: a research level, cash or a
    // running boost.
    EXPECT_EQ(research->Lv(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash);
    EXPECT_FALSE(game::FactoryMgr::Instance().BoostOpen);
    // The prestige button is not offered below the top level.
    EXPECT_EQ(actions::Prestige(*Floor(1)).kind, ActionResult::Kind::Unavailable);
    EXPECT_EQ(Toast(), "");
}

TEST_F(PlayerActionsTest, HireAndLevelCEOs) {
    CurrencyMgr::Instance().SetDiamond(0);
    ASSERT_TRUE(actions::CanHireCEO());  // the first hire is free
    ASSERT_TRUE(actions::HireCEO().done());
    EXPECT_FALSE(actions::CanHireCEO());
    EXPECT_EQ(actions::HireCEO().kind, ActionResult::Kind::Refused);
    EXPECT_EQ(Toast(), "Not much diamonds");
    // The tables hold two CEOs, and the test counts on the free hire giving number 1, so number 2
    // is the one not hired.
    game::CEOInfo* second = game::CEOMgr::Instance().GetInfo(2);
    EXPECT_EQ(actions::LevelCEO(*second).tip, "not hired");
    game::CEOInfo* first = game::CEOMgr::Instance().GetInfo(1);
    EXPECT_EQ(actions::LevelCEO(*first).kind, ActionResult::Kind::Refused);
    EXPECT_EQ(Toast(), "Not much diamonds");
    CurrencyMgr::Instance().SetDiamond(1000);
    while (actions::CanLevelCEO(*first)) ASSERT_TRUE(actions::LevelCEO(*first).done());
    // The loop would also end for lack of diamonds; level 5 and the tip below show that the top
    // level was the reason.
    EXPECT_EQ(first->Lv(), 5);
    EXPECT_EQ(actions::LevelCEO(*first).tip, "at the top level");
}

TEST_F(PlayerActionsTest, OfflineWindowDiamondOffer) {
    // Offline cash is income times the time away, so a floor has to earn something first.
    ASSERT_TRUE(actions::BuildFloor(*Floor(1)).done());
    auto& offline = game::OfflineMgr::Instance();
    offline.lastOffTime = 59;
    EXPECT_EQ(actions::OfflineOffer(), 0.0);  // under a minute away: no window
    offline.lastOffTime = 300;
    const double offer = actions::OfflineOffer();
    // Without this check the comparisons below would also hold for an offer of 0.
    ASSERT_GT(offer, 0.0);
    EXPECT_EQ(offer, game::FactoryMgr::Instance().FactoriesPerSecondIncome * 300);
    // Starting from 0, the cash after the claim is the payout itself: three times the offer, which
    // was read before the claim closes it.
    CurrencyMgr::Instance().SetGold(0);
    // The price of 50 is tested from both sides: one diamond short is refused, and the exact
    // amount is taken down to 0.
    CurrencyMgr::Instance().SetDiamond(49);
    EXPECT_EQ(actions::ClaimOfflineWithDiamonds().kind, ActionResult::Kind::Refused);
    EXPECT_EQ(Toast(), "Not much diamonds");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    CurrencyMgr::Instance().SetDiamond(50);
    ASSERT_TRUE(actions::ClaimOfflineWithDiamonds().done());
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), offer * 3);
    EXPECT_EQ(actions::OfflineOffer(), 0.0);  // the window closed
}

// A research row that cannot be afforded is greyed: its button does nothing.
TEST_F(PlayerActionsTest, ResearchBuyButtonIsGreyedWhenUnaffordable) {
    game::UpgradeInfo* research = game::UpgradeMgr::Instance().GetInfo(1);
    CurrencyMgr::Instance().SetGold(0);
    EXPECT_EQ(actions::Research(*research).kind, ActionResult::Kind::Unavailable);
    EXPECT_EQ(Toast(), "");
    CurrencyMgr::Instance().SetGold(1000);
    ASSERT_TRUE(actions::Research(*research).done());
    EXPECT_EQ(research->Lv(), 1);
    EXPECT_TRUE(actions::CanResearchFree(*research));  // the next level is out of reach
    // Cash for the next level takes the free button away, as it is offered only while that level
    // cannot be paid for.
    CurrencyMgr::Instance().SetGold(1e9);
    EXPECT_FALSE(actions::CanResearchFree(*research));
}

// The new-world window's enter button works only once every factory of the world is complete.
TEST_F(PlayerActionsTest, EnterNextWorldOnlyWhenEveryFactoryIsComplete) {
    auto& factories = game::FactoryMgr::Instance();
    const int world = factories.CurWorldID();
    EXPECT_FALSE(actions::CanEnterNextWorld());
    EXPECT_EQ(actions::EnterNextWorld().kind, ActionResult::Kind::Unavailable);
    EXPECT_EQ(factories.CurWorldID(), world);
    factories.UnlockAll();
    ASSERT_TRUE(actions::CanEnterNextWorld());
    ASSERT_TRUE(actions::EnterNextWorld().done());
    EXPECT_EQ(factories.CurWorldID(), world + 1);
    // Through to the last world: complete, but there is nowhere to go, and it says so.
    while (factories.IsCanPortal()) {
        // DefaultTables has two worlds, so the move above already leads to the last one; the loop
        // lets the test hold for longer world tables too.
        factories.UnlockAll();
        ASSERT_TRUE(actions::EnterNextWorld().done()) << factories.CurWorldID();
    }
    factories.UnlockAll();
    const int last = factories.CurWorldID();
    // With the world complete, the lack of a next one is left as the reason for the refusals
    // below.
    ASSERT_TRUE(factories.IsWorldComplete());
    EXPECT_FALSE(actions::CanEnterNextWorld());
    EXPECT_EQ(actions::EnterNextWorld().kind, ActionResult::Kind::Unavailable);
    EXPECT_EQ(factories.CurWorldID(), last);
}
