#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "app/UiDump.h"
#include "platform/sdk/AdNetwork.h"

namespace {

// A new save on the shipped content and publisher settings, played through the console and
// taps on the drawn buttons.
class PacingHeadlessTest : public HeadlessGameTest {
protected:
    std::string Run(const std::string& line) {
        out.str("");
        const std::string error = console.Execute(*ctx, line);
        EXPECT_EQ(error, "") << line;
        return out.str();
    }
    const nlohmann::json* Drawn(const std::string& path) {
        m_dump = game::BuildUiDump();
        for (const auto& e : m_dump)
            if (e["path"].get<std::string>() == path) return &e;
        return nullptr;
    }
    void TapDrawn(const std::string& path) {
        const nlohmann::json* e = Drawn(path);
        ASSERT_NE(e, nullptr) << path << " is not drawn";
        const auto& r = (*e)["rect"];
        Run("tap " + std::to_string(static_cast<int>(r[0].get<double>() + r[2].get<double>() / 2)) +
            " " + std::to_string(static_cast<int>(r[1].get<double>() + r[3].get<double>() / 2)));
    }
    bool FlyerShown() { return Drawn("MainWindow/Root/FlyReward/Button") != nullptr; }

private:
    nlohmann::json m_dump;
};

// Half an hour of play with a break point every five seconds: no interstitial in the first five
// minutes, none closer than three minutes to the last, and none within 30 s of a rewarded ad.
TEST_F(PacingHeadlessTest, HalfAnHourOfPlaySeesCalmInterstitials) {
    Run("unlock 1");
    std::vector<double> shown;
    double lastRewarded = -1e9;
    for (int step = 1; step <= 30 * 12; ++step) {
        Run("wait 5");
        const double t = step * 5.0;
        if (step % 12 == 0) Run("collect");
        if (step == 12 * 11) {  // a spin through its rewarded ad at minute 11
            Run("spin");
            Run("ad finish");
            Run("wait 1");
            lastRewarded = t;
        }
        Run("ad break");
        if (platform::AdNetwork::Get().showing()) {
            shown.push_back(t);
            EXPECT_GE(t - lastRewarded, 30.0) << "an interstitial right after a rewarded ad";
            Run("ad finish");
            Run("wait 1");
        }
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_GE(shown.front(), 300.0);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], 180.0);
}

// Closing the offline window (it paid the pools their share) holds interstitials back 30 s.
TEST_F(PacingHeadlessTest, NoInterstitialRightAfterTheOfflineWindow) {
    Run("unlock 1");
    Run("wait 400");  // past a new save's first five minutes and the interval
    Run("focus lost");
    Run("clock +600");
    Run("focus gained");
    Run("wait 1");
    ASSERT_NE(Drawn("OfflineWindow/Root/BG/btnClose"), nullptr);
    TapDrawn("OfflineWindow/Root/BG/btnClose");
    Run("wait 20");
    Run("ad break");
    EXPECT_EQ(platform::AdNetwork::Get().showing(), nullptr);
    Run("wait 11");
    Run("ad break");
    EXPECT_NE(platform::AdNetwork::Get().showing(), nullptr);
}

// After a spin the wheel rests: its button counts down, greyed, and turns again when it ends.
TEST_F(PacingHeadlessTest, TheSpinButtonCountsDownTheWheelsRest) {
    Run("unlock 1");
    Run("wait 3");
    TapDrawn("MainWindow/Root/Top/btnSpin");
    Run("wait 1");
    const std::string button = "SpinWindow/Root/BG/btnHire";
    ASSERT_NE(Drawn(button + "/Text"), nullptr);
    EXPECT_EQ((*Drawn(button + "/Text"))["text"], "SPIN");
    TapDrawn(button);
    Run("ad finish");
    Run("wait 5");
    const std::string counting = (*Drawn(button + "/Text"))["text"].get<std::string>();
    EXPECT_TRUE(counting.starts_with("SPIN IN 3:5")) << counting;
    EXPECT_FALSE((*Drawn(button))["interactable"].get<bool>());
    EXPECT_NE(Run("spin").find("the wheel turns again in 3:5"), std::string::npos);
    Run("wait 60");
    EXPECT_TRUE((*Drawn(button + "/Text"))["text"].get<std::string>().starts_with("SPIN IN 2:5"));
    Run("wait 180");
    EXPECT_EQ((*Drawn(button + "/Text"))["text"], "SPIN");
    EXPECT_TRUE((*Drawn(button))["interactable"].get<bool>());
    EXPECT_NE(Run("spin").find("showing a rewarded ad (Spin)"), std::string::npos);
}

// A claimed flying bonus is gone: the next flyer comes a full interval after the claim.
TEST_F(PacingHeadlessTest, AClaimedFlyerIsGoneForTheInterval) {
    Run("unlock 1");
    for (int s = 0; s < 200 && !FlyerShown(); ++s) Run("wait 1");
    ASSERT_TRUE(FlyerShown());
    TapDrawn("MainWindow/Root/FlyReward/Button");
    Run("wait 1");
    for (const char* claim : {"btnCollect", "btnBoost", "btnAutoCollect"})
        if (Drawn(std::string("FlyRewardWindow/Root/BG/") + claim))
            TapDrawn(std::string("FlyRewardWindow/Root/BG/") + claim);
    Run("ad finish");
    Run("wait 1");
    ASSERT_EQ(Drawn("FlyRewardWindow/Root/BG/title"), nullptr) << "the claim closes the offer";
    int back = -1;
    for (int s = 1; s <= 140 && back < 0; ++s) {
        Run("wait 1");
        if (FlyerShown()) back = s;
    }
    EXPECT_GE(back, 115) << "a flyer came back " << back << " s after a claim";
    EXPECT_LE(back, 130);
}

}  // namespace
