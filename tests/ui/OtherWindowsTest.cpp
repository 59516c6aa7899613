/*
 * Runs the offline earnings, prestige and new world windows from opening to payout, and opens and
 * closes several plain ones. Console commands set up the economy and finish ads, taps go to the
 * real buttons, and the results are read from the managers as well as from the window texts. A
 * recurring rule is that a tap on an ad button changes nothing until the ad has finished. Another
 * is that an offline offer is paid at most once, whichever way it is taken.
 */
#include "WindowFixture.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "ui/MsgTipWindow.h"
#include "ui/OtherWindows.h"

using game::CurrencyMgr;

namespace {

class OtherWindowsTest : public WindowFixture {
protected:
    // Earning, then away for the given seconds and back.
    void AwayAndBack(int seconds) {
        // The order matters: the clock must move between losing and regaining focus, or there is
        // no time away to count. The frames afterwards give the window time to open.
        ASSERT_EQ(Run("focus lost"), "");
        ASSERT_EQ(Run("clock +" + std::to_string(seconds)), "");
        ASSERT_EQ(Run("focus gained"), "");
        Frames(30);
    }
};

TEST_F(OtherWindowsTest, OfflineWindowOffersTheTimeAwayAndPaysOnce) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    // Read before leaving, since the offer is this rate times the seconds counted as away: at 5 a
    // second, 200 s would offer 1000.
    const double income = game::FactoryMgr::Instance().FactoriesPerSecondIncome;
    ASSERT_GT(income, 0.0);
    AwayAndBack(200);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    const auto t = game::OfflineMgr::Instance().lastOffTime;
    auto* w = game::OfflineWindow::Instance();
    EXPECT_DOUBLE_EQ(w->reward, income * static_cast<double>(t));
    EXPECT_EQ(TextOf("OfflineWindow/Root/BG/missionsBg/txtCount"),
              game::ToolMgr::Instance().ACNum(w->reward, false, 3));
    EXPECT_EQ(TextOf("OfflineWindow/Root/BG/btnDiamond/txtCount"), "50");
    EXPECT_TRUE(TextsFit("OfflineWindow"));

    // 49 diamonds: refused, the window stays.
    ASSERT_EQ(Run("diamonds 49"), "");
    // The price is 50, so 49 is the largest balance that must be refused. The tap itself still
    // lands, hence EXPECT_TRUE.
    EXPECT_TRUE(Tap("OfflineWindow/Root/BG/btnDiamond"));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), "Not much diamonds");
    EXPECT_TRUE(IsOpen("OfflineWindow"));
    WaitToastGone();

    // The ad: twice the amount, once.
    const double cash = CurrencyMgr::Instance().Gold();
    EXPECT_TRUE(Tap("OfflineWindow/Root/BG/btnAD"));
    // The tap only starts the ad; gold moves when the ad ends.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash);
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), cash + 2 * w->reward, 1.0);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
    EXPECT_TRUE(NothingLeftBlocking("OfflineWindow"));
    // Zero marks the offer as used up, so there is nothing left to pay twice.
    EXPECT_EQ(game::OfflineMgr::Instance().lastOffTime, 0);

    // Back again: the diamond offer pays three times for 50 diamonds.
    AwayAndBack(120);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    ASSERT_EQ(Run("diamonds 50"), "");
    const double cash2 = CurrencyMgr::Instance().Gold();
    // Copied before the tap, which closes the window. The pointer w dates from the first opening,
    // so the test relies on the window object outliving a close.
    const double offer = w->reward;
    EXPECT_TRUE(Tap("OfflineWindow/Root/BG/btnDiamond"));
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), cash2 + 3 * offer, 1.0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    Frames(30);
    EXPECT_FALSE(IsOpen("OfflineWindow"));

    // Closed: nothing more, and a reopen by hand offers nothing twice.
    AwayAndBack(100);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    const double cash3 = CurrencyMgr::Instance().Gold();
    EXPECT_TRUE(Tap("OfflineWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
    // Closing adds no gold directly; the share that is kept sits in the factory's pool.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash3);
    EXPECT_EQ(game::OfflineMgr::Instance().lastOffTime, 0);
}

// Each button says what it pays; closing keeps the share the factory's pool was paid on the
// return, and the pool holds exactly that.
TEST_F(OtherWindowsTest, OfflineWindowSaysWhatEachButtonPays) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    ASSERT_EQ(Run("collect"), "");
    // Taken before going away, so the growth found later is what the return paid into the pool.
    const double pool = game::FactoryMgr::Instance().GetCurrentFactory()->Coin();
    AwayAndBack(200);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    const double offer = game::OfflineWindow::Instance()->reward;
    ASSERT_GT(offer, 0.0);
    auto num = [](double v) { return game::ToolMgr::Instance().ACNum(v, false, 3); };
    // For an offer of 1000 the texts would read Pays 2K, Pays 3K and Close keeps 100 (10 %) in
    // your factories.
    EXPECT_EQ(TextOf("OfflineWindow/Root/BG/txtAdPays"), "Pays " + num(2 * offer));
    EXPECT_EQ(TextOf("OfflineWindow/Root/BG/txtDiamondPays"), "Pays " + num(3 * offer));
    const double kept = game::FactoryMgr::Instance().GetCurrentFactory()->Coin() - pool;
    EXPECT_NEAR(kept, offer * 0.1, 1.0);
    EXPECT_EQ(TextOf("OfflineWindow/Root/BG/txtClosePays"),
              "Close keeps " + num(offer * 0.1) + " (10 %) in your factories");
    EXPECT_TRUE(TextsFit("OfflineWindow"));
}

// Taken through the console while the window is open: its buttons pay nothing more.
TEST_F(OtherWindowsTest, OfflineOfferTakenElsewhereIsNotPaidAgain) {
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("wait 3"), "");
    AwayAndBack(200);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    ASSERT_EQ(Run("diamonds 100"), "");
    // Takes the offer behind the window's back for 50 of the 100 diamonds.
    ASSERT_EQ(Run("offline diamond"), "");
    const double cash = CurrencyMgr::Instance().Gold();
    EXPECT_TRUE(Tap("OfflineWindow/Root/BG/btnDiamond"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash);
    // Still 50: a second charge would have left 0. The tap does no more than close the window.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 50);
    Frames(30);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
}

TEST_F(OtherWindowsTest, NoIncomeOpensNoOfflineWindow) {
    // No floor is unlocked here, so the rate is zero and any time away is worth nothing.
    ASSERT_EQ(game::FactoryMgr::Instance().FactoriesPerSecondIncome, 0.0);
    AwayAndBack(300);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
}

TEST_F(OtherWindowsTest, PrestigeWindowShowsTheNextStageAndPrestigesAfterTheAd) {
    game::FloorInfo* floor =
        game::FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(1);
    ASSERT_NE(floor, nullptr);
    Open("ResetFloorWindow");
    auto* w = game::ResetFloorWindow::Instance();
    // Opening by name says nothing about which floor is meant, so the floor is handed over
    // separately.
    w->SetData(floor);
    EXPECT_EQ(TextOf("ResetFloorWindow/Root/BG/txtCurStage"), "Stage 0 - MAX");
    EXPECT_EQ(TextOf("ResetFloorWindow/Root/BG/BG/txtNextStage"), "Stage 1");
    EXPECT_EQ(TextOf("ResetFloorWindow/Root/BG/BG/txtProfit"), "Profit + 100%");
    EXPECT_EQ(Get<platform::Image>("ResetFloorWindow/Root/BG/BG/imgIcon")->spriteName(),
              "ranking1");
    EXPECT_TRUE(TextsFit("ResetFloorWindow"));
    // The cash has to be there before the unlock and the upgrades that spend it; asking for 1000
    // levels takes the floor to its maximum.
    ASSERT_EQ(Run("cash 1e15"), "");
    ASSERT_EQ(Run("unlock 1"), "");
    ASSERT_EQ(Run("upgrade 1 1000"), "");
    ASSERT_TRUE(floor->IsMax());
    // Level 15 of the first floor asked for a rating on the way.
    EXPECT_TRUE(IsOpen("RateWindow"));
    // The rating window has to go before the button beneath it can be tapped.
    Close("RateWindow");
    ASSERT_EQ(Run("wait 3"), "");
    EXPECT_TRUE(Tap("ResetFloorWindow/Root/BG/Buttons/btnAD"));
    // Still stage 0 while the ad runs; the prestige follows its end.
    EXPECT_EQ(floor->PrestigeLv(), 0);
    ASSERT_EQ(Run("ad finish"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_EQ(floor->PrestigeLv(), 1);
    EXPECT_FALSE(IsOpen("ResetFloorWindow"));
    EXPECT_TRUE(NothingLeftBlocking("ResetFloorWindow"));
}

TEST_F(OtherWindowsTest, NewWorldWindowTicksCompleteFactoriesAndEntersWhenAllAre) {
    Open("NewWorldWindow");
    const int n = game::FactoryMgr::Instance().GetPointCount();
    ASSERT_GT(n, 0);
    auto* w = game::NewWorldWindow::Instance();
    int shown = 0;
    // Counts the active entries, since pointList may hold more of them than this world has
    // factories.
    for (auto& p : w->pointList) shown += p->ItemGO->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, n);
    EXPECT_EQ(TextOf("NewWorldWindow/Root/TopBG/Text"),
              "COMPLETE " + std::to_string(n) + " FACTORIES\nTO ENTER\nDAIRY FARM!");
    EXPECT_TRUE(Shown("NewWorldWindow/Root/TopBG/btnEnter/unactive"));
    EXPECT_TRUE(TextsFit("NewWorldWindow"));
    const int world = game::FactoryMgr::Instance().CurWorldID();
    // The button takes the tap even while incomplete, but world and window stay as they were.
    EXPECT_TRUE(Tap("NewWorldWindow/Root/TopBG/btnEnter"));
    EXPECT_EQ(game::FactoryMgr::Instance().CurWorldID(), world);
    EXPECT_TRUE(IsOpen("NewWorldWindow"));
    ASSERT_EQ(Run("unlockall"), "");
    // The new floors bring an interstitial break; it goes away before the enter tap.
    Frames(2);
    // Conditional because the break may or may not be showing by now; the assert below insists
    // that the way is clear.
    if (IsOpen("AdWindow")) {
        ASSERT_EQ(Run("ad close"), "");
    }
    Frames(2);
    ASSERT_FALSE(IsOpen("AdWindow"));
    EXPECT_FALSE(Shown("NewWorldWindow/Root/TopBG/btnEnter/unactive"));
    for (auto& p : w->pointList) EXPECT_TRUE(p->imgYes->activeSelf());
    EXPECT_TRUE(Tap("NewWorldWindow/Root/TopBG/btnEnter"));
    EXPECT_EQ(game::FactoryMgr::Instance().CurWorldID(), world + 1);
    Frames(30);
    EXPECT_FALSE(IsOpen("NewWorldWindow"));
    EXPECT_TRUE(NothingLeftBlocking("NewWorldWindow"));
}

TEST_F(OtherWindowsTest, WindowsWithoutBehaviourOpenAndCloseOnTheEmptyArea) {
    for (const char* name :
         {"SettingWindow", "PauseWindow", "GameOverWindow", "BattleWindow", "NewFloorWindow"}) {
        ASSERT_NE(Open(name), nullptr) << name;
        EXPECT_TRUE(IsOpen(name)) << name;
        EXPECT_TRUE(TextsFit(name)) << name;
        Close(name);
        EXPECT_TRUE(NothingLeftBlocking(name)) << name;
    }
}

}  // namespace
