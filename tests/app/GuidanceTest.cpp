#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeadlessGame.h"
#include "app/ScreenPlayer.h"
#include "config/RefTipGuide.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/GuideMgr.h"
#include "progression/TipGuide.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipMgr.h"
#include "shell/LocalSave.h"
#include "ui/GuideHand.h"
#include "ui/MainWindow.h"
#include "ui/UiNodes.h"
#include "ui/WindowMgr.h"
#include "view/FactoryUI.h"
#include "view/FactoryView.h"
#include "view/FactoryViewMgr.h"
#include "view/FloorUI.h"
#include "view/FloorView.h"

namespace {

class GuidanceTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_TRUE(host->RunUntilStarted());
        Run("wait 1");
    }
    std::string Run(const std::string& line) { return console.Execute(*ctx, line); }
    // A second run of the game on the same save.
    void Restart() {
        ctx.reset();
        host.reset();
        game::ResetAllSingletons();
        game::HostOptions o;
        o.headless = true;
        o.memoryStore = true;
        o.clock = 1'767'225'600.0 + 3600.0;
        o.seed = seed;
        o.dt = frameTime;
        host = std::make_unique<game::GameHost>(o);
        host->Boot();
        ctx = std::make_unique<game::ConsoleContext>(game::ConsoleContext{*host, out});
        ASSERT_TRUE(host->RunUntilStarted());
        Run("wait 1");
        // The offline window comes up after the hour away: closed as a player would.
        game::ScreenPlayer closer(*host);
        closer.CloseWindows();
        ASSERT_EQ(closer.fault(), "");
    }
    game::FloorInfo& Floor(int id) {
        return *game::FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(id);
    }
    game::MainWindow& Main() {
        return *static_cast<game::MainWindow*>(
            game::WindowMgr::Instance().GetWindow(game::MainWindow::WindowName));
    }
    platform::Button* BuildSign() {
        return game::FactoryViewMgr::Instance().current()->FactoryUI_->btnUnlock;
    }
    platform::Button* CollectButton() { return Main().bottomPanelProxy->btnCollect; }
    platform::Button* UpgradeButton() {
        return game::FactoryViewMgr::Instance()
            .current()
            ->GetFloorViewWithID(1)
            ->floorUI->btnUpgrade;
    }
    // Whether the guide tip telling to upgrade a floor could come out now.
    bool UpgradeTipOffered() {
        bool found = false, offered = false;
        for (const auto& tip : game::TipMgr::Instance().tipGuide->infoList) {
            const auto* guide = static_cast<const game::TipGuideInfo*>(tip.get());
            if (guide->refTipGuide->TipGuideType != game::TipGuideType::Upgrade) continue;
            found = true;
            offered = offered || guide->CheckCondition();
        }
        EXPECT_TRUE(found) << "no upgrade tip in the content";
        return offered;
    }
    // Which button the drawn hand points at: "build", "collect", "upgrade", "none"; checked on
    // the screen rectangles: centred on the button, its tip at the button's edge, never over it.
    std::string PointsAt() {
        Run("wait 0.1");
        platform::UiLayout::Run();
        game::GuideHand& hand = *Main().guideHand;
        const auto* guide = platform::RectTransform::Of(
            game::Need(Main().gameObject(), game::nodes::main_window::Guide));
        if (!guide || !guide->visible()) return "none";
        EXPECT_FALSE(guide->groupBlocksRaycasts());
        platform::Button* target = hand.Target();
        const auto* to = platform::RectTransform::Of(target);
        if (!to) return "no target";
        const platform::UiRect t = to->screenRect();
        const platform::UiRect h =
            platform::RectTransform::Of(guide->gameObject()->transform()->GetChild(0)->gameObject())
                ->screenRect();
        // The fingertip (the pivot) sits just outside the middle of one of the button's edges.
        const glm::vec2 tip = guide->screenPivot();
        const float cx = t.x + t.width / 2, cy = t.y + t.height / 2;
        const bool onTop = std::abs(tip.x - cx) < 2.f && tip.y <= t.y && tip.y > t.y - 12.f;
        const bool onRight =
            std::abs(tip.y - cy) < 2.f && tip.x >= t.x + t.width && tip.x < t.x + t.width + 12.f;
        EXPECT_TRUE(onTop || onRight) << "the fingertip is not at its button";
        const bool overlaps = h.x < t.x + t.width && t.x < h.x + h.width && h.y < t.y + t.height &&
                              t.y < h.y + h.height;
        EXPECT_FALSE(overlaps) << "the hand covers its button";
        if (target == BuildSign()) return "build";
        if (target == CollectButton()) return "collect";
        if (target == UpgradeButton()) return "upgrade";
        return "another button";
    }
};

// A new save is shown the build sign, then collect, then the upgrade button, each until it is
// used, and nothing after, also on the next run; the tip telling to upgrade stops with it.
TEST_F(GuidanceTest, ANewSaveIsShownBuildThenCollectThenUpgradeAndThenNothing) {
    game::ScreenPlayer hands(*host);
    EXPECT_EQ(PointsAt(), "build");

    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    Run("wait 6");
    EXPECT_EQ(PointsAt(), "collect");

    hands.Collect();
    ASSERT_EQ(hands.fault(), "");
    Run("cash 1000");
    EXPECT_EQ(PointsAt(), "upgrade");
    EXPECT_TRUE(UpgradeTipOffered());

    ASSERT_TRUE(hands.UpgradeFloor(Floor(1))) << hands.fault();
    EXPECT_EQ(PointsAt(), "none");
    EXPECT_EQ(game::LocalSave::GetInt(game::GuideMgr::STEP_KEY.Name(), -1), 3);
    EXPECT_FALSE(UpgradeTipOffered());

    Run("cash 100000");
    ASSERT_TRUE(hands.BuildFloor(Floor(2))) << hands.fault();
    Run("wait 6");
    hands.Collect();
    EXPECT_EQ(PointsAt(), "none");

    Restart();
    EXPECT_EQ(game::GuideMgr::Instance().Step(), game::GuideStep::Done);
    EXPECT_EQ(PointsAt(), "none");
    Run("cash 100000");
    EXPECT_FALSE(UpgradeTipOffered());
}

// A window over the main screen hides the hand; a restart keeps the step reached.
TEST_F(GuidanceTest, AWindowHidesTheHandAndARestartKeepsTheStep) {
    game::ScreenPlayer hands(*host);
    ASSERT_TRUE(hands.BuildFloor(Floor(1))) << hands.fault();
    Run("wait 6");
    EXPECT_EQ(PointsAt(), "collect");
    game::WindowMgr::Instance().OpenWindow("SettingWindow");
    EXPECT_EQ(PointsAt(), "none");
    game::WindowMgr::Instance().CloseWindow("SettingWindow");
    Run("wait 1");
    EXPECT_EQ(PointsAt(), "collect");

    Restart();
    Run("wait 6");
    EXPECT_EQ(PointsAt(), "collect");
}

}  // namespace
