/*
 * Follows a mission and an achievement from unfinished through collected, checking the window
 * texts against the managers behind them. In both cases a tap on an unfinished entry must change
 * nothing, and progress is then fed in as the game would report it. A collected mission slot is
 * refilled in place after a slide, while a collected achievement keeps its row and shows as
 * complete. Amounts are compared with values read before the tap, because collecting changes the
 * data.
 */
#include "WindowFixture.h"
#include "shell/ToolMgr.h"
#include "config/ProgressionEnums.h"
#include "config/RefMission.h"
#include "economy/CurrencyMgr.h"
#include "platform/ui/ScrollRect.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "shell/Send.h"
#include "ui/AchievementWindow.h"
#include "ui/MissionWindow.h"

using game::CurrencyMgr;
using game::MissionMgr;

namespace {

class ProgressWindowsTest : public WindowFixture {};

TEST_F(ProgressWindowsTest, CollectedMissionPaysItsDiamondsAndItsSlotSlidesInRefilled) {
    // Fewer than three rows say why: more missions come later.
    const auto hintMatchesRows = [this] {
        // Counts the visible rows and expects the hint exactly when there are fewer than three, so
        // the check holds before and after a refill.
        int rows = 0;
        for (int i = 1; i <= 3; ++i)
            if (Shown("MissionWindow/Root/BG/missions/mission" + std::to_string(i))) ++rows;
        return Shown("MissionWindow/Root/BG/txtMore") == (rows < 3);
    };
    Open("MissionWindow");
    EXPECT_TRUE(TextsFit("MissionWindow"));
    EXPECT_TRUE(hintMatchesRows());
    // Slots count from 0 and rows from 1, so slot 0 is shown in mission1.
    game::MissionInfo* slot = MissionMgr::Instance().GetMissionInfo(0);
    ASSERT_NE(slot, nullptr);
    const std::string row = "MissionWindow/Root/BG/missions/mission1";
    EXPECT_EQ(TextOf(row + "/BG/Text"), slot->GetShowDesc());
    EXPECT_TRUE(Shown(row + "/BG/btnCollect/btnCollectUnactive"));
    // The count stands beside the bar, in the number notation.
    auto num = [](double v) { return game::ToolMgr::Instance().ACNum(v, false, 3); };
    EXPECT_EQ(TextOf(row + "/BG/txtProgress"),
              num(slot->CurValue()) + "/" + num(slot->TargetValue()));
    // Not done: the tap collects nothing.
    const double diamonds = CurrencyMgr::Instance().Diamond();
    // The greyed button still accepts the tap, so it is the handler that has to refuse.
    EXPECT_TRUE(Tap(row + "/BG/btnCollect"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds);

    // Done as the floors would report it.
    CompleteMission(*slot);
    ASSERT_TRUE(slot->CanComplete());
    // The open window follows the mission's progress by itself, with no reopening.
    EXPECT_FALSE(Shown(row + "/BG/btnCollect/btnCollectUnactive"));
    EXPECT_EQ(TextOf(row + "/BG/txtProgress"),
              num(slot->TargetValue()) + "/" + num(slot->TargetValue()));
    // Reward and description are copied now because the same slot object holds the next mission
    // after collecting.
    const int reward = slot->Reward();
    const std::string before = slot->GetShowDesc();
    EXPECT_EQ(TextOf(row + "/BG/btnCollect/txtCount"), std::to_string(reward));
    EXPECT_TRUE(Tap(row + "/BG/btnCollect"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds + reward);
    // The diamonds are paid at once and the slide runs afterwards; inAnim is set meanwhile, and a
    // tap during it pays nothing.
    EXPECT_TRUE(game::MissionWindow::Instance()->inAnim);
    // A second tap while it slides pays nothing.
    EXPECT_TRUE(Tap(row + "/BG/btnCollect"));
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds + reward);
    // About 1.5 s, enough for the slide to end and the flag to clear.
    Frames(90);
    EXPECT_FALSE(game::MissionWindow::Instance()->inAnim);
    EXPECT_NE(TextOf(row + "/BG/Text"), before);
    EXPECT_EQ(TextOf(row + "/BG/Text"), slot->GetShowDesc());
    // The refilled row must come to rest at its home position, or it would stay shifted sideways.
    EXPECT_NEAR(platform::RectTransform::Of(Find(row + "/BG"))->anchoredPosition().x, 0.f, 0.01f);
    EXPECT_TRUE(TextsFit("MissionWindow"));
    EXPECT_TRUE(hintMatchesRows());
    EXPECT_TRUE(Tap("MissionWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_FALSE(IsOpen("MissionWindow"));
    EXPECT_TRUE(NothingLeftBlocking("MissionWindow"));
    Open("MissionWindow");
    EXPECT_TRUE(IsOpen("MissionWindow"));
}

TEST_F(ProgressWindowsTest, CollectedAchievementShowsItsRewardPanelAndAddsItsProfit) {
    Open("AchievementWindow");
    EXPECT_TRUE(TextsFit("AchievementWindow"));
    auto* w = game::AchievementWindow::Instance();
    ASSERT_FALSE(w->dataList.empty());
    game::AchievementData* first = w->dataList[0];
    // Rows count from 1 while dataList counts from 0, so RowFor(1) shows dataList[0]. The path is
    // built from the row's actual name and not from an assumed one.
    platform::SceneObject* rowGo = w->circularScroll->RowFor(1);
    ASSERT_NE(rowGo, nullptr);
    const std::string row =
        "AchievementWindow/Root/BG/achievementBg/Scroll/achievements/" + rowGo->name();
    // The gain as the player sees it: the world's factor goes from 1 to 2.
    EXPECT_EQ(TextOf(row + "/BG/Top/txtReward"), "Reward: +100 % Hamster profit");
    EXPECT_EQ(TextOf(row + "/BG/txtDesc"), "Make 500 products");
    // The next one (profit 0.5) adds half the base; its count is in the number notation.
    platform::SceneObject* secondGo = w->circularScroll->RowFor(2);
    ASSERT_NE(secondGo, nullptr);
    const std::string second =
        "AchievementWindow/Root/BG/achievementBg/Scroll/achievements/" + secondGo->name();
    EXPECT_EQ(TextOf(second + "/BG/Top/txtReward"), "Reward: +50 % Hamster profit");
    EXPECT_EQ(TextOf(second + "/BG/txtDesc"), "Make 50K products");
    // Compares only the part from the slash on, the target, so the current count on the left does
    // not matter.
    EXPECT_EQ(TextOf(second + "/BG/fillBg/Text").substr(TextOf(second + "/BG/fillBg/Text").find('/')),
              "/50K");
    EXPECT_TRUE(Shown(row + "/BG/btnGet/unActive"));
    EXPECT_TRUE(Tap(row + "/BG/btnGet"));
    // The condition is not met yet, so the tap leaves the state at Doing.
    EXPECT_EQ(first->State(), game::AchievementState::Doing);

    // Sends the whole condition as one step, which is enough to make the achievement collectable.
    game::Send::SendMsg(game::SendType::AddAchievement, {game::AchievementType::Product, int32_t{1},
                                                         int32_t{first->GetCondition()}});
    // The row is redrawn explicitly here before its button is read.
    w->circularScroll->Refresh();
    EXPECT_FALSE(Shown(row + "/BG/btnGet/unActive"));
    // Read before collecting, so the check below measures what this one achievement adds and not
    // the total.
    const float profit = game::AchievementMgr::Instance().GetProfit(100);
    EXPECT_TRUE(Tap(row + "/BG/btnGet"));
    EXPECT_EQ(first->State(), game::AchievementState::Complete);
    EXPECT_FLOAT_EQ(game::AchievementMgr::Instance().GetProfit(100), profit + 2.f);
    EXPECT_TRUE(Shown("AchievementWindow/Root/Complete"));
    EXPECT_EQ(TextOf("AchievementWindow/Root/Complete/txtTip"), "Reward: +100 % Hamster profit");
    EXPECT_TRUE(Shown(row + "/BG/imgComplete"));
    // The completion mark takes the place of the button, so there is nothing left to tap for a
    // second payout.
    EXPECT_FALSE(Shown(row + "/BG/btnGet"));
    EXPECT_TRUE(TextsFit("AchievementWindow"));
    EXPECT_TRUE(Tap("AchievementWindow/Root/Complete/btnOK"));
    EXPECT_FALSE(Shown("AchievementWindow/Root/Complete"));
    // OK is a break point for an interstitial, which shows over everything until it ends.
    Frames(3);
    // Whether an ad appears is left open; if one does, it has to end before the close button can
    // be reached.
    if (IsOpen("AdWindow")) {
        ASSERT_EQ(Run("ad finish"), "");
        Frames(30);
    }
    EXPECT_TRUE(Tap("AchievementWindow/Root/BG/btnClose"));
    Frames(30);
    EXPECT_TRUE(NothingLeftBlocking("AchievementWindow"));
    Open("AchievementWindow");
    // The mark is still there after closing and opening again, so it comes from the stored state
    // and not from the tap.
    EXPECT_TRUE(Shown(row + "/BG/imgComplete"));
}

}  // namespace
