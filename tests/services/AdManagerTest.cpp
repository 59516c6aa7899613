/*
 * Exercises the ad layer against the simulated network: interstitials behind a time cap, rewarded
 * ads with their call-backs, banners, and reloading after failures. Settings are written first,
 * StartBundle then boots the services, and frames move the clock. A test steers the ad on screen
 * through AdNetwork by finishing, closing or failing it, and the resulting events reach AdManager
 * in a following frame. Results are read from the manager's state, the log and the recorded
 * analytics events, so a frame has to pass between an action and its check.
 */
#include "PublisherTest.h"
#include "services/AdManager.h"
#include "services/AdsHandler.h"
#include "services/RewardAd.h"
#include "shell/LocalSave.h"
#include "shell/TimeMgr.h"
#include "shell/UiBridge.h"

using game::AdManager;
using game::AdsHandler;
using game::RequestType;
using platform::AdNetwork;
using platform::LogLevel;

namespace {
// The refusal logged when ads are not removed but the cap is still closed.
constexpr std::string_view kSkipNotReady = "【Skip Inter! IsRemoveAD_False:InterTime_False";
// Logged once per interstitial that really opened, so counting these lines counts the shows.
constexpr std::string_view kInterOpened = "【HandleOnAdOpened event received";
}  // namespace

class AdManagerTest : public PublisherTest {
protected:
    // Writes the settings before the bundle starts, then plays frames until both a rewarded ad and
    // an interstitial are loaded. A failed ASSERT in here returns only from this helper; the
    // calling test is marked as failed but continues.
    void StartWithAdsLoaded(const nlohmann::json& overrides = nlohmann::json::object()) {
        WriteSettings(overrides);
        StartBundle();
        ASSERT_TRUE(AdManager::Instance().initialized());
        ASSERT_TRUE(RunUntil([] {
            return AdManager::Instance().IsRewardADReady() &&
                   AdManager::Instance().IsInterstitialADReady();
        }));
    }
};

TEST_F(AdManagerTest, CapShowsTheFirstBreakPointAndSkipsOneFiveSecondsLater) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    EXPECT_TRUE(ads.isReadyInterTime);  // preset to the full interval: open after the first frame

    ads.ShowInterstitialAD();
    EXPECT_EQ(AdNetwork::Get().showing()->format(), platform::AdFormat::Interstitial);
    // A successful show closes the cap at once, before any event arrives.
    EXPECT_FALSE(ads.isReadyInterTime);
    Frame(0.05f);
    EXPECT_EQ(CountLines(kInterOpened), 1);
    EXPECT_TRUE(HasAdEvent("Show", "Interstitial", "ad_Total_Interstitial_Showed"));

    Frames(100, 0.05f);  // 5 s: the 2 s ad closed meanwhile and the interval restarted
    EXPECT_TRUE(Logged(LogLevel::Info, "【HandleAdClosed event received"));
    // The ad ran for 2 of the 5 seconds, so only 3 of the 15 have passed since its close and this
    // break point is refused.
    ads.ShowInterstitialAD();
    EXPECT_TRUE(Logged(LogLevel::Info, kSkipNotReady));
    Frame(0.05f);
    EXPECT_EQ(CountLines(kInterOpened), 1);

    // The interval counts from the close (2 s after the show): open again 15 s after it.
    Frames(200, 0.05f);  // 13 s after the close
    EXPECT_FALSE(ads.isReadyInterTime);
    Frames(40, 0.05f);  // 15 s after it
    EXPECT_TRUE(ads.isReadyInterTime);
    ads.ShowInterstitialAD();
    Frame(0.05f);
    EXPECT_EQ(CountLines(kInterOpened), 2);
}

TEST_F(AdManagerTest, OpenCapWithNothingLoadedStaysOpenForTheNextBreakPoint) {
    // The slow start of the network leaves the cap open while no ad can be loaded yet.
    WriteSettings({{"adNetworkInitLatency", 3.0}});
    StartBundle();
    Frame(0.05f);
    auto& ads = AdManager::Instance();
    ASSERT_TRUE(ads.isReadyInterTime);
    ads.ShowInterstitialAD();  // nothing loaded yet: silently nothing, no skip line
    // Only a real show uses up the cap. Were it closed here, the player would wait a full interval
    // for an ad that never appeared.
    EXPECT_TRUE(ads.isReadyInterTime);
    EXPECT_FALSE(platform::Log::ContainsText(kSkipNotReady));
    ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialADReady(); }));
    ads.ShowInterstitialAD();
    EXPECT_NE(AdNetwork::Get().showing(), nullptr);
}

TEST_F(AdManagerTest, RemovedAdsSkipInterstitialsButNotRewardedAds) {
    // Saved before the start, so the manager finds the purchase already made.
    game::LocalSave::SetInt(AdManager::REMOVE_AD_KEY.Name(), 1);
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    EXPECT_TRUE(ads.IsRemoveAD());
    // 20 s of play, more than the 15 s interval, would have opened the cap if it were counting.
    Frames(400, 0.05f);
    EXPECT_FALSE(ads.isReadyInterTime);  // the cap never counts while removed
    ads.ShowInterstitialAD();
    EXPECT_TRUE(Logged(LogLevel::Info, "【Skip Inter! IsRemoveAD_True:InterTime_False"));
    EXPECT_EQ(AdNetwork::Get().showing(), nullptr);

    int done = 0;
    // Rewarded ads are the player's own choice and stay available after the removal.
    ASSERT_TRUE(game::RewardAd::TryShow("Spin", [&] { ++done; }));
    AdNetwork::Get().FinishShowing();
    Frames(5, 0.05f);
    EXPECT_EQ(done, 1);

    ads.SetIsRemoveAD(false);
    // Switching the removal off stores -1 and not 0, so the save can tell it from a key that was
    // never written, which reads as the default 0 here.
    EXPECT_EQ(game::LocalSave::GetInt(AdManager::REMOVE_AD_KEY.Name(), 0), -1);
    ads.RemoveAds();
    EXPECT_EQ(game::LocalSave::GetInt(AdManager::REMOVE_AD_KEY.Name(), 0), 1);
    EXPECT_TRUE(Logged(LogLevel::Info, "【Remove Inter AD Success!"));
}

TEST_F(AdManagerTest, RewardDoneRunsOnceATenthOfASecondAfterTheRewardAndResetsTheCap) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    ASSERT_TRUE(ads.isReadyInterTime);
    int done = 0;
    ASSERT_TRUE(game::RewardAd::TryShow("Spin", [&] { ++done; }));
    // The name is kept from the show until the reward event and becomes part of the design event
    // ids checked below.
    EXPECT_EQ(ads.AdName, "Spin");
    EXPECT_FALSE(ads.IsRewardADReady());  // showing consumed it

    AdNetwork::Get().FinishShowing();
    Frame(0.05f);  // reward event delivered in this frame
    ASSERT_TRUE(Logged(LogLevel::Info, "【HandleUserEarnedReward event received"));
    // The name is already cleared when the reward arrives, while the call-back still has two
    // frames of 0.05 s to wait.
    EXPECT_TRUE(ads.AdName.empty());
    EXPECT_EQ(done, 0);
    Frame(0.05f);
    EXPECT_EQ(done, 0);
    Frame(0.05f);  // 0.1 s after the reward event
    EXPECT_EQ(done, 1);
    // Two more seconds, to catch a call-back that runs again.
    Frames(40, 0.05f);
    EXPECT_EQ(done, 1);

    // Exactly one Showed and one Done, in that order; the close adds no design event of its own.
    EXPECT_EQ(DesignIds(),
              (std::vector<std::string>{"ad_Spin_Reward_Showed", "ad_Spin_Reward_Done"}));
    EXPECT_TRUE(HasAdEvent("RewardReceived", "RewardedVideo", "ad_Total_Reward_Displayed"));
    EXPECT_TRUE(HasAdEvent("Undefined", "RewardedVideo", "ad_Total_Reward_Closed"));
    // No interstitial for the next full interval.
    EXPECT_FALSE(ads.isReadyInterTime);
    // The reward restarted the interval, so a break point straight after it is refused although no
    // interstitial was shown.
    ads.ShowInterstitialAD();
    EXPECT_TRUE(Logged(LogLevel::Info, kSkipNotReady));
    // The closed ad is replaced.
    EXPECT_TRUE(RunUntil([&] { return ads.IsRewardADReady(); }));
}

// With a near-instant reload a new request can start inside the 0.1 s wait: the earned reward is
// still the one paid, and the new request keeps its own call-back.
TEST_F(AdManagerTest, RequestStartedDuringTheRewardDelayKeepsItsOwnCallBack) {
    StartWithAdsLoaded({{"adNetworkLoadLatency", 0.0}});
    // 1.5 s of frames outlast the 1 s request delay. With no load latency either, the reload after
    // the first close is ready within one frame.
    Frames(30, 0.05f);  // the request delay of the first load is over
    auto& ads = AdManager::Instance();
    int offline = 0, spin = 0;
    ASSERT_TRUE(game::RewardAd::TryShow("Offline", [&] { ++offline; }));
    AdNetwork::Get().FinishShowing();
    Frame(0.05f);  // reward and close; the reload is requested
    Frame(0.05f);  // reloaded
    ASSERT_TRUE(ads.IsRewardADReady());
    // Starts 0.05 s after the first reward, halfway through its wait, and installs a new
    // call-back. A delay that looked up the current call-back when it ran out would now pay Spin
    // instead of Offline.
    ASSERT_TRUE(game::RewardAd::TryShow("Spin", [&] { ++spin; }));
    Frame(0.05f);  // 0.1 s after the first reward
    EXPECT_EQ(offline, 1);
    EXPECT_EQ(spin, 0);
    AdNetwork::Get().FinishShowing();
    Frames(5, 0.05f);
    EXPECT_EQ(offline, 1);
    EXPECT_EQ(spin, 1);
}

TEST_F(AdManagerTest, AdWatchedToItsEndGrantsOnce) {
    StartWithAdsLoaded();
    int done = 0;
    ASSERT_TRUE(game::RewardAd::TryShow("Offline", [&] { ++done; }));
    // 3 s cover the 2 s ad and the 0.1 s wait, without FinishShowing being called.
    Frames(60, 0.05f);  // the 2 s ad ends by itself
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Logged(LogLevel::Info, "【HandleRewardedAdOpening event received"));
    EXPECT_TRUE(Logged(LogLevel::Info, "【HandleRewardedAdClosed event received"));
}

TEST_F(AdManagerTest, ClosedEarlyGrantsNothingAndTheNextShowReplacesTheCallBack) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    int first = 0, second = 0, failed = 0;
    // Calls ShowRewardAD directly, because this test needs a failure call-back as well, which the
    // TryShow calls here do not pass.
    ads.ShowRewardAD(
        "Fly", [&] { ++first; }, [&] { ++failed; });
    AdNetwork::Get().CloseShowing();
    Frames(20, 0.05f);
    // Both counters only go up, so a sum of 0 shows that neither call-back ran: closing early is
    // neither a reward nor a failure.
    EXPECT_EQ(first + failed, 0);
    EXPECT_TRUE(ads.rewardDoneCallBack != nullptr);  // kept, never run
    ASSERT_TRUE(RunUntil([&] { return ads.IsRewardADReady(); }));
    // The new request overwrites the call-back left from the closed ad. The failure call-back may
    // be null.
    ads.ShowRewardAD(
        "Fly", [&] { ++second; }, nullptr);
    AdNetwork::Get().FinishShowing();
    Frames(5, 0.05f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, FailedToShowRunsTheFailedCallBackAndReloads) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    int done = 0, failed = 0;
    ads.ShowRewardAD(
        "Prestige", [&] { ++done; }, [&] { ++failed; });
    AdNetwork::Get().FailShowing("renderer lost");
    Frame(0.05f);
    EXPECT_TRUE(
        Logged(LogLevel::Info,
               "【HandleRewardedAdFailedToShow event received with message: renderer lost"));
    // The failure call-back runs in the frame that delivers the event, without the wait a reward
    // has.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(done, 0);
    // For a failed show the network's message is recorded in place of a placement name.
    EXPECT_TRUE(HasAdEvent("FailedShow", "RewardedVideo", "renderer lost"));
    EXPECT_EQ(DesignIds().back(), "ad_Prestige_Reward_Showed_Failed");
    EXPECT_TRUE(RunUntil([&] { return ads.IsRewardADReady(); }));
}

TEST_F(AdManagerTest, NotReadyShowsTheTipAndGrantsNothing) {
    // With a 5 s network start nothing can be ready during this test.
    WriteSettings({{"adNetworkInitLatency", 5.0}});
    StartBundle();
    int done = 0;
    EXPECT_FALSE(game::RewardAd::TryShow("Spin", [&] { ++done; }));
    EXPECT_TRUE(Logged(LogLevel::Info, "MsgTip: Please wait, AD not ready"));
    std::vector<std::string> tips;
    // Once a tip handler is installed it receives the text; before that the tip was seen in the
    // log.
    game::UiBridge::Set([&](std::string_view t) { tips.emplace_back(t); }, nullptr);
    EXPECT_FALSE(game::RewardAd::TryShow("Spin", [&] { ++done; }));
    EXPECT_EQ(tips, (std::vector<std::string>{"Please wait, AD not ready"}));
    // ShowRewardAD itself returns silently when nothing is ready.
    AdManager::Instance().ShowRewardAD(
        "Spin", [&] { ++done; }, nullptr);
    // A refused request leaves no name behind, so no later event can be booked under Spin.
    EXPECT_TRUE(AdManager::Instance().AdName.empty());
    Frames(20, 0.05f);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(DesignIds().empty());
}

TEST_F(AdManagerTest, AdsDisabledMeansNothingIsEverReady) {
    WriteSettings({{"enableAds", false}});
    StartBundle();
    Frames(100, 0.05f);
    // Asked before the first Instance call below, which must still answer, with a manager that was
    // never initialized.
    EXPECT_FALSE(AdManager::HasInstance());
    EXPECT_FALSE(game::RewardAd::TryShow("Spin", [] {}));
    EXPECT_TRUE(Logged(LogLevel::Info, "MsgTip: Please wait, AD not ready"));
    EXPECT_FALSE(AdManager::Instance().initialized());
    EXPECT_FALSE(AdManager::Instance().IsInterstitialADReady());
    // Has to return quietly even though the network was not started.
    AdManager::Instance().ShowInterstitialAD();
    EXPECT_EQ(AdNetwork::Get().showing(), nullptr);
    EXPECT_FALSE(AdNetwork::Get().isInitializing() || AdNetwork::Get().isInitialized());
}

TEST_F(AdManagerTest, ASecondAdManagerRemovesItself) {
    StartWithAdsLoaded();
    auto* extra = scene->CreateObject("Extra");
    // The newcomer destroys its own object and the first manager stays in charge, with its loaded
    // state intact.
    extra->AddComponent<AdManager>();
    EXPECT_TRUE(Logged(LogLevel::Warning, "has instance, destroying AdManager"));
    EXPECT_TRUE(extra->isDestroyed());
    EXPECT_TRUE(AdManager::Instance().initialized());
}

// Request times of the rewarded kind under failures: the request delay, then the back-off.
struct BackoffCase {
    // Seconds from a request to its result, here a failure for lack of fill.
    double loadLatency;
    std::vector<double> gaps;  // seconds between consecutive requests
};

// Combines the ad fixture with a parameter, so the same test body runs for each latency.
class AdBackoffTest : public AdManagerTest, public ::testing::WithParamInterface<BackoffCase> {};

// With a fill rate of 0 every load fails, and the test records the time at which each new request
// goes out.
TEST_P(AdBackoffTest, ConsecutiveFailuresBackOffAndASuccessResetsIt) {
    const BackoffCase& c = GetParam();
    WriteSettings({{"adNetworkFillRate", 0.0}, {"adNetworkLoadLatency", c.loadLatency}});
    StartBundle();
    auto& handler = AdsHandler::Instance();
    std::vector<double> requestTimes;
    int seen = 0;
    const float dt = 0.05f;
    // 800 frames are 40 s, well above the 13 s the longest case needs; the bound ends the loop if
    // retries stop coming. One more request than gaps is needed.
    for (int i = 0; i < 800 && requestTimes.size() < c.gaps.size() + 1; ++i) {
        Frame(dt);
        // The counter is read once per frame, so a recorded time can be late by up to one frame.
        // The margin of 0.11 s below covers two frames of 0.05 s.
        if (handler.rewardedAd->requestCount() > seen) {
            seen = handler.rewardedAd->requestCount();
            requestTimes.push_back(platform::Time::time());
        }
    }
    ASSERT_EQ(requestTimes.size(), c.gaps.size() + 1);
    for (size_t i = 0; i < c.gaps.size(); ++i)
        EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], c.gaps[i], 0.11) << "gap " << i;
    EXPECT_TRUE(Logged(LogLevel::Info,
                       "【HandleRewardedAdFailedToLoad event received with message: No fill."));

    // A successful load clears the back-off: after the next show the retry waits only the delay.
    AdNetwork::Get().SetFillRate(1.0);
    // The next retry now succeeds, which must clear both the failure count and the wait.
    ASSERT_TRUE(RunUntil([&] { return handler.IsRewardADReady(); }));
    const game::WaitRequest* w = handler.GetWaitRequest(RequestType::Reward);
    EXPECT_EQ(w->RequestCount, 0);
    EXPECT_EQ(w->waitTime, 0.f);
    EXPECT_TRUE(Logged(LogLevel::Info, "【RequestRewardAD】"));
}

// A gap is the larger of the load latency and the 1 s delay, plus a back-off of 0, 1, 2 and then 4
// s. For a latency of 1.5 this gives 1.5, 2.5, 3.5 and 5.5.
INSTANTIATE_TEST_SUITE_P(Latencies, AdBackoffTest,
                         ::testing::Values(
                             // Result before the 1 s delay is over: 1, then 1+1, 1+2, 1+4.
                             BackoffCase{0.5, {1.0, 2.0, 3.0, 5.0}},
                             // Result after it: the retry waits for the back-off alone.
                             BackoffCase{1.5, {1.5, 2.5, 3.5, 5.5}}));

TEST_F(AdManagerTest, BannerAskedForBeforeItLoadedShowsWhenItLoads) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    auto& handler = AdsHandler::Instance();
    // Unlike the other two kinds, a banner is not loaded at the start; the first ShowBannerAD
    // requests it.
    EXPECT_FALSE(ads.IsBannerADReady());
    ads.ShowBannerAD();
    // The flag remembers the wish to show until the load arrives, and is cleared once the banner
    // is up.
    EXPECT_TRUE(handler.isWaitShowBanner);
    EXPECT_TRUE(Logged(LogLevel::Info, "【RequestBannerAD"));
    ASSERT_TRUE(RunUntil([&] { return ads.IsBannerADReady(); }));
    EXPECT_TRUE(Logged(LogLevel::Info, "【bannerAD show"));
    EXPECT_TRUE(handler.bannerAD->IsVisible());
    EXPECT_FALSE(handler.isWaitShowBanner);

    ASSERT_TRUE(AdNetwork::Get().ClickBanner());
    Frame(0.05f);
    EXPECT_TRUE(HasAdEvent("Clicked", "Banner", "ad_Total_Banner_User_Clicked"));

    // Hiding also ends readiness, so a hidden banner does not count as one that can be shown.
    ads.HideBannerAD();
    EXPECT_FALSE(ads.IsBannerADReady());
    EXPECT_FALSE(handler.bannerAD->IsVisible());
}

TEST_F(AdManagerTest, InterstitialThatFailsToShowIsReplaced) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    ads.ShowInterstitialAD();
    AdNetwork::Get().FailShowing("no activity");
    Frame(0.05f);
    EXPECT_TRUE(Logged(LogLevel::Info,
                       "【HandleOnAdFailedToShow event received with message: no activity"));
    // The failed ad is spent, so a new one must be requested even though none was ever seen.
    EXPECT_TRUE(RunUntil([&] { return ads.IsInterstitialADReady(); }));
}

// A new save plays the settings' first delay before its first interstitial; the play clock's
// minutes (kept in the save) tell how long it has played. The cap stays open meanwhile.
TEST_F(AdManagerTest, ANewSavePlaysTheFirstDelayBeforeItsFirstInterstitial) {
    StartWithAdsLoaded({{"interstitialFirstDelay", 300.0}});
    auto& ads = AdManager::Instance();
    struct Case {
        int minutes;
        float seconds;
        bool shows;
    };
    // The delay of 300 s is compared with minutes * 60 + seconds: 4 min 59 s is 299 and still
    // held, 5 min is 300 and shows. The showing case comes last because its ad stays on screen.
    for (const Case c : {Case{0, 0.f, false}, Case{4, 59.f, false}, Case{5, 0.f, true}}) {
        SCOPED_TRACE(std::to_string(c.minutes) + " min " + std::to_string(c.seconds) + " s");
        game::TimeMgr::Instance().SetCountMinute(c.minutes);
        game::TimeMgr::Instance().countTime = c.seconds;
        ASSERT_TRUE(ads.isReadyInterTime);
        EXPECT_EQ(ads.InterstitialHeldFor() > 0.0, !c.shows);
        ads.ShowInterstitialAD();
        EXPECT_EQ(AdNetwork::Get().showing() != nullptr, c.shows);
        // A held break point leaves the cap open, and only the show in the last case closes it.
        EXPECT_EQ(ads.isReadyInterTime, !c.shows);
    }
}

// No interstitial within the settings' quiet time after a reward paid or a rewarded ad that
// ended, watched or closed early.
TEST_F(AdManagerTest, NoInterstitialSoonAfterARewardOrARewardedAd) {
    // The interval is cut to 5 s so that the cap opens long before the 30 s of quiet are over, and
    // only the quiet time can hold an ad back.
    StartWithAdsLoaded({{"interstitialAfterReward", 30.0}, {"interstitialIntervalTime", 5.0}});
    auto& ads = AdManager::Instance();
    enum class Reward { Paid, Watched, ClosedEarly };
    for (const Reward r : {Reward::Paid, Reward::Watched, Reward::ClosedEarly}) {
        SCOPED_TRACE(static_cast<int>(r));
        // Each round uses up ads, so both kinds have to be loaded again before the next one
        // starts.
        ASSERT_TRUE(RunUntil([&] { return ads.IsRewardADReady() && ads.IsInterstitialADReady(); }));
        if (r == Reward::Paid) {
            ads.NoteReward();
        } else {
            ASSERT_TRUE(game::RewardAd::TryShow("Spin", [] {}));
            if (r == Reward::Watched)
                AdNetwork::Get().FinishShowing();
            else
                AdNetwork::Get().CloseShowing();
            // The ad's end must have been processed before the frames are counted, since the quiet
            // time starts there.
            ASSERT_TRUE(RunUntil([] { return AdNetwork::Get().showing() == nullptr; }, 20));
        }
        Frames(560, 0.05f);  // 28 s: the 5 s interval is long over
        ASSERT_TRUE(ads.isReadyInterTime);
        // The cap is open and yet the ad is held: the two conditions are separate, and both must
        // allow a show.
        EXPECT_GT(ads.InterstitialHeldFor(), 0.0);
        ads.ShowInterstitialAD();
        EXPECT_EQ(AdNetwork::Get().showing(), nullptr);
        EXPECT_TRUE(ads.isReadyInterTime);  // open for the next break point
        Frames(60, 0.05f);                  // 31 s
        EXPECT_EQ(ads.InterstitialHeldFor(), 0.0);
        ads.ShowInterstitialAD();
        ASSERT_NE(AdNetwork::Get().showing(), nullptr);
        // Takes the interstitial off the screen again, so that the next round starts with none
        // showing.
        AdNetwork::Get().CloseShowing();
        ASSERT_TRUE(RunUntil([] { return AdNetwork::Get().showing() == nullptr; }, 20));
    }
}

TEST_F(AdManagerTest, TheDefaultsHoldNoInterstitialBack) {
    StartWithAdsLoaded();
    auto& ads = AdManager::Instance();
    // With no quiet time and no first delay in the settings, a fresh reward adds no wait.
    ads.NoteReward();
    EXPECT_EQ(ads.InterstitialHeldFor(), 0.0);
    ads.ShowInterstitialAD();  // a new save, just rewarded: the cap alone decides
    EXPECT_NE(AdNetwork::Get().showing(), nullptr);
}

// Each kind of ad reports its request and its load under its own type and placements.
TEST_F(AdManagerTest, EachKindReportsItsOwnRequestAndLoad) {
    StartWithAdsLoaded();
    // Asks for the banner too, as the start loads only the other two kinds.
    AdManager::Instance().ShowBannerAD();
    ASSERT_TRUE(RunUntil([] { return AdManager::Instance().IsBannerADReady(); }));
    struct Case {
        std::string_view type, request, loaded, loadedLog;
    };
    for (const Case& c : {
             Case{"Interstitial", "ad_Total_Interstitial_Request", "ad_Total_Interstitial_Loaded",
                  "【HandleOnAdLoaded event received"},
             Case{"RewardedVideo", "ad_Total_Reward_Request", "ad_Total_Reward_Loaded",
                  "【HandleRewardedAdLoaded event received"},
             Case{"Banner", "ad_Total_Banner_Request", "ad_Total_Banner_Loaded",
                  "【HandleBannerAdLoaded event received"},
         }) {
        EXPECT_TRUE(HasAdEvent("Request", c.type, c.request)) << c.type;
        EXPECT_TRUE(HasAdEvent("Loaded", c.type, c.loaded)) << c.type;
        // Exactly one loaded line per kind shows that a load is not also reported through another
        // kind's handler.
        EXPECT_EQ(CountLines(c.loadedLog), 1) << c.type;
    }
}
