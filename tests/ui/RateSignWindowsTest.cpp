/*
 * Drives the rating prompt and the sign-in calendar by tapping paths in the scene, then checks the
 * windows, the log and the cash. The rating test starts from a ShowRate message; the calendar test
 * loads its table and initialises SignMgr before its window opens. Both let frames run after
 * closing a window before they check that nothing is left blocking.
 */
#include "WindowFixture.h"
#include "config/RefDataMgr.h"
#include "config/RefSign.h"
#include "economy/CurrencyMgr.h"
#include "progression/RateMgr.h"
#include "progression/SignInfo.h"
#include "progression/SignMgr.h"
#include "shell/Send.h"
#include "ui/MsgTipWindow.h"
#include "ui/RateSignWindows.h"

using game::CurrencyMgr;

namespace {

class RateSignWindowsTest : public WindowFixture {};

TEST_F(RateSignWindowsTest, RatingPromptAtLevelFifteenHandsOverToTheDialogStandIn) {
    // The second value is the level: 14 must leave the prompt closed and 15 must open it, so the
    // threshold is held from both sides.
    game::Send::SendMsg(game::SendType::ShowRate, {int32_t{1}, int32_t{14}});
    Frames(30);
    EXPECT_FALSE(IsOpen("RateWindow"));
    game::Send::SendMsg(game::SendType::ShowRate, {int32_t{1}, int32_t{15}});
    Frames(30);
    ASSERT_TRUE(IsOpen("RateWindow"));
    EXPECT_TRUE(TextsFit("RateWindow"));
    EXPECT_TRUE(Tap("RateWindow/Root/BG/btnYes"));
    EXPECT_TRUE(platform::Log::ContainsText("com.aar.rate.RateUtils.ShowRate"));
    EXPECT_EQ(game::MsgTipWindow::LastTip(), game::RateMgr::RATE_THANKS);
    Frames(30);
    EXPECT_FALSE(IsOpen("RateWindow"));
    EXPECT_TRUE(NothingLeftBlocking("RateWindow"));

    Open("RateWindow");
    // The Yes tap has logged the same text, so capture begins afresh here and the last check
    // concerns the No tap alone.
    platform::Log::StartCapture();
    EXPECT_TRUE(Tap("RateWindow/Root/BG/btnNo"));
    Frames(30);
    EXPECT_FALSE(IsOpen("RateWindow"));
    EXPECT_FALSE(platform::Log::ContainsText("com.aar.rate.RateUtils.ShowRate"));
}

TEST_F(RateSignWindowsTest, SignInDayPaysItsCashAndLocksTheNextUntilTomorrow) {
    // The calendar is not started in play; its table is loaded here.
    game::RefDataMgr::Instance().LoadGeneric(game::RefSign::cacheMap);
    game::SignMgr::Instance().Init();
    Open("SignWindow");
    ASSERT_FALSE(game::SignMgr::Instance().signInfoList().empty());
    ASSERT_FALSE(game::SignWindow::Instance()->signProxyList.empty());
    EXPECT_TRUE(TextsFit("SignWindow"));
    EXPECT_EQ(TextOf("SignWindow/panelDay/day1/txtDay"), "Day 1");
    ASSERT_TRUE(Shown("SignWindow/panelDay/day1/btnCanGet"));
    EXPECT_TRUE(Shown("SignWindow/panelDay/day2/btnLock"));
    const double cash = CurrencyMgr::Instance().Gold();
    const int reward = game::SignMgr::Instance().GetSignInfo(1)->refSign->RewardNum;
    EXPECT_EQ(TextOf("SignWindow/panelDay/day1/txtReward"),
              game::ToolMgr::Instance().ACNum(reward, false, 3));
    EXPECT_TRUE(Tap("SignWindow/panelDay/day1/btnCanGet"));
    // Compared exactly, so nothing else may pay in between the reading of cash and this line.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cash + reward);
    EXPECT_TRUE(Shown("SignWindow/panelDay/day1/imgGet"));
    EXPECT_FALSE(Shown("SignWindow/panelDay/day1/btnCanGet"));
    // Claiming day 1 must not open day 2, which was locked before the claim too.
    EXPECT_TRUE(Shown("SignWindow/panelDay/day2/btnLock"));
    EXPECT_TRUE(Tap("SignWindow/btnClose"));
    Frames(30);
    EXPECT_TRUE(NothingLeftBlocking("SignWindow"));
}

}  // namespace
