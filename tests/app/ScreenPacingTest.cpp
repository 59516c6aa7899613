#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "app/AutoPlayer.h"
#include "app/ScreenPlayer.h"
#include "app/ScreenTap.h"
#include "app/UiDump.h"
#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "services/SDKBundle.h"
#include "ui/WindowMgr.h"

namespace {

// Looks at the screen every frame, as the player does, and notes when a full-screen
// advertisement that is not a rewarded one (the ad window says only "Advertisement") appears,
// and when a rewarded one goes.
class AdWatcher : public platform::Component {
public:
    void Update() override {
        const bool open = game::WindowMgr::Instance().IsOpen("AdWindow");
        platform::SceneObject* o = open ? game::FindElement("AdWindow/Root/txtPlacement") : nullptr;
        auto* label = o ? o->GetComponent<platform::Text>() : nullptr;
        const std::string shown = label && o->activeInHierarchy() ? label->text() : std::string();
        const double now = platform::Time::unscaledTime() - start;
        if (shown == "Advertisement" && m_last != shown) interstitials.push_back(now);
        if (!m_last.empty() && m_last != "Advertisement" && shown != m_last)
            rewardedEnds.push_back(now);
        m_last = shown;
    }
    double start = 0.0;
    std::vector<double> interstitials;  // seconds of play when each appeared
    std::vector<double> rewardedEnds;   // seconds of play when a rewarded ad left the screen

private:
    std::string m_last;
};

class ScreenPacingTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_TRUE(host->RunUntilStarted());
        watcher = platform::Scene::Active()->CreateObject("AdWatcher")->AddComponent<AdWatcher>();
        watcher->start = platform::Time::unscaledTime();
    }
    double Played() const { return platform::Time::unscaledTime() - watcher->start; }
    // Taps the drawn centre of the element at the path, as a finger would.
    void Tap(const std::string& path) {
        platform::SceneObject* o = game::FindElement(path);
        ASSERT_NE(o, nullptr) << path;
        platform::UiLayout::Run();
        glm::vec2 at;
        ASSERT_EQ(game::FingerPoint(o, at), "") << path;
        game::TapAt(*host, at);
    }
    void Frames(double seconds) {
        for (double t = 0.0; t < seconds; t += host->dt()) host->Frame();
    }
    AdWatcher* watcher = nullptr;
};

// A new save played for half an hour through the screen by the auto-player's hands, with one
// lucky spin at minute 12 tapped on the main screen: no interstitial appears in the first five
// minutes, none within the shipped interval of the last one, none within 30 s of the spin's
// rewarded ad; after the spin the wheel's button shows its countdown.
TEST_F(ScreenPacingTest, HalfAnHourThroughTheScreenSeesCalmInterstitialsAndTheSpinCountdown) {
    game::AutoPlayer player(game::AutoPlayer::Policy::Reference, false);
    game::ScreenPlayer hands(*host);
    player.SetHands(&hands);
    double nextCollect = 10.0, nextDecide = 0.0;
    bool spun = false;
    while (Played() < 30 * 60) {
        host->Frame();
        if (Played() >= nextCollect) {
            player.Collect();
            nextCollect = Played() + 10.0;
        }
        if (Played() >= nextDecide) {
            player.Decide(Played());
            nextDecide = Played() + 1.0;
        }
        ASSERT_EQ(hands.fault(), "");
        if (!spun && Played() >= 12 * 60) {
            spun = true;
            hands.CloseWindows();
            ASSERT_EQ(hands.fault(), "");
            Tap("MainWindow/Root/Top/btnSpin");
            Frames(1.0);
            Tap("SpinWindow/Root/BG/btnHire");
            Frames(10.0);  // the rewarded ad runs out, the wheel turns and stops
            hands.CloseWindows();
            ASSERT_EQ(hands.fault(), "");
            Frames(1.0);
            platform::UiLayout::Run();
            const std::string wait = "MainWindow/Root/Top/btnSpin/wait/txtWait";
            platform::SceneObject* countdown = game::FindElement(wait);
            ASSERT_NE(countdown, nullptr);
            glm::vec2 at;
            EXPECT_EQ(game::FingerPoint(game::FindElement("MainWindow/Root/Top/btnSpin"), at), "");
            bool drawn = false;
            for (const auto& e : game::BuildUiDump())
                if (e["path"] == wait) {
                    drawn = true;
                    EXPECT_NE(e["text"].get<std::string>().find(':'), std::string::npos)
                        << e["text"];
                }
            EXPECT_TRUE(drawn) << "no countdown on the wheel's button after a spin";
            ASSERT_FALSE(watcher->rewardedEnds.empty()) << "the spin showed no rewarded ad";
        }
    }
    const std::vector<double>& shown = watcher->interstitials;
    ASSERT_GE(shown.size(), 2u) << "too few interstitials to see their pacing";
    EXPECT_GE(shown.front(), 5 * 60.0);
    const double interval = game::SDKBundle::GetInterIntervalTime();
    EXPECT_GE(interval, 180.0);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i] - shown[i - 1], interval) << "at " << shown[i];
    for (double end : watcher->rewardedEnds)
        for (double t : shown)
            EXPECT_FALSE(t >= end && t < end + 30.0) << "an interstitial right after a reward";
    std::string times;
    for (double t : shown) times += fmt::format(" {:.0f}", t);
    RecordProperty("interstitials", times);
}

}  // namespace
