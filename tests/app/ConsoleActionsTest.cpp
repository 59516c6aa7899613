#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HeadlessGame.h"
#include "actions/PlayerActions.h"
#include "app/AutoPlayer.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "config/RefAchievement.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/SpinMgr.h"
#include "services/AdManager.h"
#include "shell/Launch.h"
#include "shell/Send.h"
#include "shell/Singleton.h"
#include "shell/Util.h"
#include "ui/WindowMgr.h"

namespace {

// The headless host on the shipped content and a memory store, driven by console lines; the log
// is captured (the analytics events are logged as they are sent).
class ConsoleActionsTest : public HeadlessGameTest {
protected:
    ConsoleActionsTest() : HeadlessGameTest(3) {}
    std::string Run(std::string_view line) { return console.Execute(*ctx, line); }
    // Runs the line and returns what it printed.
    std::string Said(std::string_view line) {
        out.str("");
        EXPECT_EQ(Run(line), "") << line;
        return out.str();
    }
    // A new game with the first floor earning and a rewarded ad loaded.
    void StartPlaying() {
        ASSERT_EQ(Run("unlock 1"), "");
        ASSERT_EQ(Run("wait 3"), "");
        ASSERT_TRUE(game::AdManager::Instance().IsRewardADReady());
    }
    static bool Sent(std::string_view design) {
        return platform::Log::ContainsText(" SDKBundle/AnalyticsService: Sending design " +
                                           std::string(design));
    }
};

// All three claims of the flying bonus show the "Fly" ad and grant only once it is watched.
TEST_F(ConsoleActionsTest, FlyingBonusClaimsShowTheFlyAdAndGrantInItsDoneCallBack) {
    struct Case {
        const char* command;
        bool (*granted)(double cashBefore);
    };
    const Case cases[] = {
        {"speedboost", [](double) { return game::FactoryMgr::Instance().BoostOpen; }},
        {"autocollect", [](double) { return game::FactoryMgr::Instance().AutoCollect; }},
        {"flycash",
         [](double before) {
             // Five minutes of income (the pools are not collected here).
             const double income = game::FactoryMgr::Instance().FactoriesPerSecondIncome;
             return game::CurrencyMgr::Instance().Gold() >= before + income * 300.0 - 1e-6;
         }},
    };
    StartPlaying();
    for (const Case& c : cases) {
        platform::Log::StartCapture();
        const double cash = game::CurrencyMgr::Instance().Gold();
        EXPECT_EQ(Said(c.command), "showing a rewarded ad (Fly)\n") << c.command;
        EXPECT_FALSE(c.granted(cash)) << c.command;
        EXPECT_EQ(Run("ad finish"), "");
        EXPECT_EQ(Run("wait 3"), "");
        EXPECT_TRUE(c.granted(cash)) << c.command;
        EXPECT_TRUE(Sent("ad_Fly_Reward_Showed")) << c.command;
        EXPECT_TRUE(Sent("ad_Fly_Reward_Done")) << c.command;
        EXPECT_FALSE(platform::Log::ContainsText(
            " SDKBundle/AnalyticsService: Sending design ad_Boost_Reward_Showed"));
        EXPECT_FALSE(platform::Log::ContainsText(
            " SDKBundle/AnalyticsService: Sending design ad_AutoCollect_Reward_Showed"));
    }
}

TEST_F(ConsoleActionsTest, AutoPlayerClaimsTheFlyingBonusThroughTheFlyAd) {
    StartPlaying();
    // Nothing else to offer: every research row at its top level, the lucky wheel resting.
    for (const auto& info : game::UpgradeMgr::Instance().AllInfos())
        while (!info->IsMax()) info->Upgrade(true);
    game::SpinMgr::Instance().NoteSpin();
    ASSERT_FALSE(game::actions::CanSpin());
    game::AutoPlayer player(game::AutoPlayer::Policy::Greedy, true);
    // Flyers come until one carries the speed boost; the player takes the one announced.
    auto& boosts = game::BoostMgr::Instance();
    for (int i = 0; i < 50; ++i) {
        boosts.curShowFlyTime = 1e6f;
        host->Frame();
        ASSERT_TRUE(boosts.flyOffer());
        if (boosts.flyOffer()->type == game::FlyRewardType::Boost) break;
        game::Send::SendMsg(game::SendType::HideFlyReward);
    }
    ASSERT_EQ(boosts.flyOffer()->type, game::FlyRewardType::Boost);
    platform::Log::StartCapture();
    player.Decide(100.0);
    EXPECT_TRUE(Sent("ad_Fly_Reward_Showed"));
    EXPECT_TRUE(platform::AdNetwork::Get().FinishShowing());
    host->RunSeconds(3);
    EXPECT_TRUE(Sent("ad_Fly_Reward_Done"));
    EXPECT_TRUE(game::FactoryMgr::Instance().BoostOpen);
}

// The spin button shows the "Spin" ad; the wheel turns and pays only in its done call-back.
TEST_F(ConsoleActionsTest, SpinGoesThroughTheSpinAd) {
    EXPECT_EQ(Run("ad fill off"), "");
    EXPECT_EQ(Said("spin"), "Please wait, AD not ready\n");
    EXPECT_FALSE(platform::Log::ContainsText("Get Spin: 1"));
    EXPECT_EQ(Run("ad fill on"), "");
    StartPlaying();
    const double diamonds = game::CurrencyMgr::Instance().Diamond();
    const double cash = game::CurrencyMgr::Instance().Gold();
    EXPECT_EQ(Said("spin"), "showing a rewarded ad (Spin)\n");
    EXPECT_EQ(Run("frames 1"), "");
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), diamonds);
    EXPECT_EQ(Run("ad finish"), "");
    out.str("");
    EXPECT_EQ(Run("wait 1"), "");
    EXPECT_EQ(out.str().rfind("Spin ", 0), 0u) << out.str();
    EXPECT_TRUE(Sent("ad_Spin_Reward_Done"));
    EXPECT_TRUE(game::CurrencyMgr::Instance().Diamond() > diamonds ||
                game::CurrencyMgr::Instance().Gold() > cash);
}

// The offline window's ad button doubles the offer, once the "Offline" ad is watched.
TEST_F(ConsoleActionsTest, OfflineOfferThroughTheOfflineAd) {
    StartPlaying();
    EXPECT_EQ(Said("offline"), "offline: no offer\n");
    EXPECT_EQ(Run("focus lost"), "");
    EXPECT_EQ(Run("clock +600"), "");
    EXPECT_EQ(Run("focus gained"), "");
    EXPECT_EQ(Run("wait 3"), "");  // the ad reloads after the pause
    const std::string offer = Said("offline");
    ASSERT_NE(offer, "offline: no offer\n");
    const double cash = game::CurrencyMgr::Instance().Gold();
    EXPECT_EQ(Said("offline ad"), "showing a rewarded ad (Offline)\n");
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), cash);
    EXPECT_EQ(Run("ad finish"), "");
    out.str("");
    EXPECT_EQ(Run("wait 1"), "");
    EXPECT_EQ(out.str().rfind("Cash ", 0), 0u) << out.str();
    EXPECT_GT(game::CurrencyMgr::Instance().Gold(), cash);
    EXPECT_TRUE(Sent("ad_Offline_Reward_Done"));
    EXPECT_EQ(Said("offline"), "offline: no offer\n");  // the window closed
}

// The cash gift's ad button shows the "TipGift" ad and pays ten times the gift.
TEST_F(ConsoleActionsTest, CashGiftThroughTheTipGiftAd) {
    StartPlaying();
    EXPECT_EQ(Run("wait 130"), "");  // the first cash gift comes at 130 s
    const std::string tips = Said("tips");
    const size_t at = tips.find(": Gift 1 Cash");
    ASSERT_NE(at, std::string::npos) << tips;
    const std::string n = tips.substr(tips.rfind('\n', at) + 1, at - tips.rfind('\n', at) - 1);
    EXPECT_EQ(Said("tip " + n + " ad"), "showing a rewarded ad (TipGift)\n");
    EXPECT_EQ(Run("ad finish"), "");
    out.str("");
    EXPECT_EQ(Run("wait 1"), "");
    EXPECT_EQ(out.str().rfind("Cash ", 0), 0u) << out.str();
    EXPECT_TRUE(Sent("ad_TipGift_Reward_Done"));
}

// Ids beyond 32 bits are errors, not the row they wrap to.
TEST_F(ConsoleActionsTest, IdsOutsideThirtyTwoBitsAreErrors) {
    ASSERT_EQ(Run("diamonds 1000"), "");
    const char* lines[] = {"shop 4294967297",     "upgrade 4294967297",      "upgrade 1 4294967297",
                           "unlock 4294967297",   "skip 4294967297 diamond", "prestige 4294967297",
                           "research 4294967297", "ceo 4294967297",          "boost 4294967297",
                           "mission 4294967296",  "achievement 4294967297",  "tip 4294967296"};
    for (const char* line : lines) EXPECT_NE(Run(line), "") << line;
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), 1000);
}

// A command that reads the game runs start-up to its end first.
TEST_F(ConsoleActionsTest, FirstCommandsWaitForStartUp) {
    const std::string first = Said("fmt 1000");
    EXPECT_TRUE(game::Launch::Instance().started());
    EXPECT_EQ(first, Said("fmt 1000"));
    EXPECT_NE(first, "1\n");
    const auto dump = nlohmann::json::parse(Said("dump"));
    EXPECT_EQ(dump["gameState"], "Main");
}

TEST_F(ConsoleActionsTest, DumpAsTheFirstCommandShowsTheStartedGame) {
    const auto dump = nlohmann::json::parse(Said("dump"));
    EXPECT_EQ(dump["gameState"], "Main");
}

TEST_F(ConsoleActionsTest, StoreWaitsForStartUp) {
    EXPECT_EQ(Said("store get CUR_WORLD_ID_KEY"), "CUR_WORLD_ID_KEY absent\n");
    EXPECT_TRUE(game::Launch::Instance().started());
}

// In the background no frame runs: the time away is paid once, by the offline earnings.
TEST_F(ConsoleActionsTest, WaitInTheBackgroundMovesOnlyTheWallClock) {
    StartPlaying();
    EXPECT_EQ(Run("collect"), "");
    game::FactoryInfo* factory = game::FactoryMgr::Instance().GetFactoryInfoFromID(1);
    EXPECT_EQ(Run("focus lost"), "");
    const double pool = factory->Coin();
    const double hostTime = host->hostTime();
    const double wall = host->fakeClock()->UnixSeconds();
    EXPECT_EQ(Run("wait 600"), "");
    EXPECT_EQ(Run("frames 60"), "");
    EXPECT_EQ(host->hostTime(), hostTime);
    EXPECT_EQ(factory->Coin(), pool);
    EXPECT_NEAR(host->fakeClock()->UnixSeconds(), wall + 601.0, 1e-3);
    EXPECT_EQ(Run("focus gained"), "");
    EXPECT_EQ(Run("wait 1"), "");
    EXPECT_NEAR(host->hostTime(), hostTime + 1.0, 1e-3);
}

TEST_F(ConsoleActionsTest, CountsBeyondTheirBoundAreRefused) {
    const char* lines[] = {"wait 86401", "wait 1e8",        "wait 1e12",
                           "wait 1e300", "frames 10000001", "frames 9223372036854775807"};
    const double hostTime = host->hostTime();
    for (const char* line : lines) EXPECT_NE(Run(line).find("at most"), std::string::npos) << line;
    EXPECT_EQ(host->hostTime(), hostTime);
}

// What an error repeats of the input is cut and has its control bytes escaped.
TEST_F(ConsoleActionsTest, ErrorsEchoInputCutAndEscaped) {
    const std::string escape = Run("\x1b[31mboom");
    EXPECT_EQ(escape, "unknown command '\\x1B[31mboom'");
    const std::string longWord(5000, 'x');
    const std::string cut = Run(longWord);
    EXPECT_EQ(cut, "unknown command '" + std::string(40, 'x') + "... (5000 bytes)'");
    EXPECT_EQ(Run("shop " + longWord), "expected: shop ITEM");
    const std::string huge(game::Console::kMaxLine + 1, 'y');
    EXPECT_EQ(Run(huge), "the line is too long (65537 bytes; at most 65536)");
}

}  // namespace

TEST(CutForLogTest, CutsAndEscapes) {
    struct Case {
        std::string text;
        size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", 80, "plain"},
        {"tab\there\n", 80, "tab\\x09here\\x0A"},
        {std::string("nul\0x", 5), 80, "nul\\x00x"},
        {"\x7f", 80, "\\x7F"},
        {"abcdef", 3, "abc... (6 bytes)"},
        {"有一些", 80, "有一些"},  // UTF-8 passes as it is
    };
    for (const Case& c : cases) EXPECT_EQ(platform::CutForLog(c.text, c.max), c.expected) << c.text;
}

// A long unreadable value read from the save is logged cut, not in full.
TEST(CutForLogTest, LongSaveValuesAreLoggedCut) {
    platform::Log::SetStderr(false);
    platform::Log::StartCapture();
    double v = 0;
    const std::string value(100'000, '7');
    EXPECT_FALSE(game::Util::TryDoubleParse(value + "x", v));
    ASSERT_EQ(platform::Log::Captured().size(), 1u);
    EXPECT_EQ(platform::Log::Captured()[0].text,
              std::string(80, '7') +
                  "... (100001 bytes) Error:Input string was not in a correct "
                  "format.");
    platform::Log::StopCapture();
    platform::Log::SetStderr(true);
}

namespace {
// The game's own pacing: an interstitial may follow a reward at once.
class BreakPointTest : public ConsoleActionsTest {
protected:
    DefaultPacing pacing;
};
}  // namespace

// Collecting an achievement is a break point of the action itself: the console (and so the
// simulator) meets the interstitial without the achievement window.
TEST_F(BreakPointTest, ACollectedAchievementAsksForAnInterstitialWithoutItsWindow) {
    StartPlaying();
    auto& ads = game::AdManager::Instance();
    for (int i = 0; i < 600 && !(ads.IsInterstitialADReady() && ads.isReadyInterTime); ++i)
        host->Frame();
    ASSERT_TRUE(ads.IsInterstitialADReady());
    game::AchievementData* a = game::AchievementMgr::Instance().GetDataList().front();
    a->AddValue(a->refAchievement->AchievementType, a->refAchievement->ProductID,
                a->GetCondition());
    ASSERT_TRUE(a->CanComplete());
    ASSERT_FALSE(game::WindowMgr::Instance().IsOpen("AchievementWindow"));
    const int before = ads.interstitialsShown();
    EXPECT_EQ(Said("achievement " + std::to_string(a->refAchievement->Index)), "");
    EXPECT_EQ(ads.interstitialsShown(), before + 1);
    ASSERT_NE(platform::AdNetwork::Get().showing(), nullptr);
    EXPECT_EQ(platform::AdNetwork::Get().showing()->format(), platform::AdFormat::Interstitial);
}

// The auto-player asks the portal's action where the portal waits and takes its answer: nothing
// while the world is incomplete; then it walks to the world's last factory and goes through.
TEST_F(ConsoleActionsTest, TheAutoPlayerTakesThePortalWhereTheActionSaysItWaits) {
    auto& mgr = game::FactoryMgr::Instance();
    ASSERT_TRUE(game::FactoryMgr::PortalOpen());  // the shipped publisher settings open it
    ASSERT_EQ(Run("wait 1"), "");
    game::AutoPlayer player(game::AutoPlayer::Policy::Greedy, false);
    const int world = mgr.CurWorldID();
    const int factory = mgr.CurFactoryID();
    EXPECT_EQ(game::actions::PortalFactory(), 0);
    EXPECT_FALSE(player.TryPortal());
    EXPECT_EQ(mgr.CurFactoryID(), factory);
    ASSERT_EQ(Run("unlockall"), "");
    ASSERT_EQ(Run("wait 1"), "");
    EXPECT_EQ(game::actions::PortalFactory(), 3);
    EXPECT_TRUE(player.TryPortal());
    EXPECT_EQ(mgr.CurWorldID(), world + 1);
    EXPECT_FALSE(mgr.InPortal);
}
