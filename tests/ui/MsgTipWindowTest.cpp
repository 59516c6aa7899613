#include "GameTest.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "shell/CoDelegator.h"
#include "ui/MsgTipWindow.h"
#include "ui/WindowMgr.h"

using game::MsgTipWindow;
using game::WindowMgr;

namespace {
class MsgTipWindowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::CoDelegator::Instance();
    }
    bool Open() { return WindowMgr::Instance().IsOpen("MsgTipWindow"); }
};
}  // namespace

TEST_F(MsgTipWindowTest, ClosesItselfAfterOneAndAHalfSeconds) {
    MsgTipWindow::ShowTip("Not much cash");
    ASSERT_TRUE(MsgTipWindow::Instance());
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->text(), "Not much cash");
    EXPECT_TRUE(Open());
    Frames(88);  // 1.47 s
    EXPECT_TRUE(Open());
    // Over 1.5 s the close animation starts, and 0.5 s later the window closes.
    Frames(4);
    EXPECT_EQ(MsgTipWindow::Instance()->m_anim->currentState(), "Close");
    EXPECT_TRUE(Open());
    Frames(31);
    EXPECT_FALSE(Open());
}

TEST_F(MsgTipWindowTest, ShowingAgainReplacesTheTextButKeepsTheTimer) {
    MsgTipWindow::ShowTip("Not much cash");
    Frames(60);
    MsgTipWindow::ShowTip("Get {0} Cash!", {"1.5K"});
    EXPECT_EQ(MsgTipWindow::Instance()->txtTitle->text(), "Get 1.5K Cash!");
    Frames(33);  // 1.55 s after the first show
    EXPECT_EQ(MsgTipWindow::Instance()->m_anim->currentState(), "Close");
}

TEST_F(MsgTipWindowTest, PausedGameKeepsTheToastUntilTapped) {
    platform::Time::SetTimeScale(0.f);
    MsgTipWindow::ShowTip("Please wait, AD not ready");
    Frames(300);
    EXPECT_TRUE(Open());
    MsgTipWindow::Instance()->OnCloseClick();
    platform::Time::SetTimeScale(1.f);
    Frames(40);
    EXPECT_FALSE(Open());
}

// A toast closed (the back key) while its own delayed close was pending, then shown again for a
// new refusal: the old close must not take the new toast away.
TEST_F(MsgTipWindowTest, AToastShownAgainAfterAClosePendingStaysItsFullTime) {
    MsgTipWindow::ShowTip("Not much cash");
    Frames(92);  // past 1.5 s: the close animation runs, the close is 0.5 s away
    ASSERT_EQ(MsgTipWindow::Instance()->m_anim->currentState(), "Close");
    WindowMgr::Instance().CloseWindow("MsgTipWindow");
    MsgTipWindow::ShowTip("Not much cash");
    Frames(60);  // a second: well before its own 1.5 s
    EXPECT_TRUE(Open());
    Frames(70);
    EXPECT_EQ(MsgTipWindow::Instance()->m_anim->currentState(), "Close");
}
