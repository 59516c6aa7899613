/*
 * Drives a simulated ad network with hand-picked frame lengths and checks which events reach an ad
 * object, in what order and at what second. A test starts the network with Init, makes ad objects
 * with Unit, whose handlers write to one shared list of strings, then steps frames and compares
 * that list. Calls such as LoadAd and Show only queue their outcome, so a frame has to pass before
 * an event can be seen. The network is a singleton, so it is reset on both sides of a test.
 */
#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/sdk/AdNetwork.h"

using platform::AdFormat;
using platform::AdNetwork;
using platform::AdUnit;

class AdNetworkTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AdNetwork::Get().Reset();
    }
    void TearDown() override {
        // The ad objects go first because their handlers capture the fixture and write to events.
        units.clear();
        GameTest::TearDown();
        AdNetwork::Get().Reset();
    }
    // Engine time as "0.25".
    static std::string Now() { return std::to_string(platform::Time::unscaledTime()).substr(0, 4); }
    // An ad object that records its events as "name@seconds".
    AdUnit& Unit(AdFormat format, std::string id = "unit") {
        units.push_back(std::make_unique<AdUnit>(format, std::move(id)));
        // The reference stays valid when later calls grow the vector, since only the owning
        // pointers move.
        AdUnit& u = *units.back();
        // Now() runs when the event fires, not when the handler is added, so the suffix is the
        // delivery time. Handlers copy this lambda because they outlive the call.
        auto at = [](std::string what) { return what + "@" + Now(); };
        u.OnAdLoaded.Add([this, at] { events.push_back(at("loaded")); });
        u.OnAdFailedToLoad.Add([this, at](const platform::AdError& e) {
            events.push_back(at("failedLoad:" + e.message));
        });
        u.OnAdOpening.Add([this, at] { events.push_back(at("opening")); });
        u.OnUserEarnedReward.Add([this, at] { events.push_back(at("reward")); });
        u.OnAdClosed.Add([this, at] { events.push_back(at("closed")); });
        u.OnAdFailedToShow.Add([this, at](const platform::AdError& e) {
            events.push_back(at("failedShow:" + e.message));
        });
        return u;
    }
    // The settings are, in order, the chance that a load is filled, the delay before
    // initialisation completes, the delay of a load and the length of a shown ad, the last three
    // in seconds.
    void Init(platform::AdNetworkSettings s = {0.5, 0.25, 0.5, 2.0}) {
        AdNetwork::Get().Initialize(s, [this] { events.push_back("init@" + Now()); });
    }
    std::vector<std::unique_ptr<AdUnit>> units;
    std::vector<std::string> events;
};

TEST_F(AdNetworkTest, InitialisationAndLoadsCompleteOnTheFrameLoopAfterTheirLatency) {
    Init({1.0, 0.25, 0.5, 2.0});
    AdUnit& ad = Unit(AdFormat::Rewarded);
    EXPECT_TRUE(AdNetwork::Get().isInitializing());
    EXPECT_TRUE(events.empty());  // nothing from inside a call
    // Four frames make 0.20 s, short of the 0.25 s delay; the fifth reaches it.
    Frames(4, 0.05f);
    EXPECT_TRUE(events.empty());
    Frame(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"init@0.25"}));
    ad.LoadAd({});
    EXPECT_TRUE(ad.IsLoading());
    ad.LoadAd({});  // ignored while in flight
    EXPECT_EQ(ad.requestCount(), 1);
    // Ten frames make 0.5 s, so the load begun at 0.25 ends at 0.75.
    Frames(10, 0.05f);
    EXPECT_EQ(events.back(), "loaded@0.75");
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_NE(scene->Find(std::string(AdNetwork::kPumpObjectName)), nullptr);
}

TEST_F(AdNetworkTest, FillRateDecidesAndUnusableRequestsFail) {
    Init({0.0, 0.0, 0.1, 2.0});
    AdUnit& ad = Unit(AdFormat::Interstitial);
    AdUnit& noId = Unit(AdFormat::Interstitial, "");
    ad.LoadAd({});  // before initialisation completes
    // Even with no delay, initialisation completes on a frame, so the load above is refused. Both
    // events arrive in this frame, initialisation first.
    Frame(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "init@0.05", "failedLoad:The ad network is not initialised.@0.05"}));
    events.clear();
    ad.LoadAd({});
    noId.LoadAd({});
    // The empty id fails on the next frame, at 0.10, without the load delay. The other request,
    // made first at 0.05, waits its 0.1 s and reports at 0.15, hence the reversed order.
    Frames(3, 0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"failedLoad:Invalid ad unit id.@0.10",
                                                "failedLoad:No fill.@0.15"}));
    AdNetwork::Get().SetFillRate(1.0);
    ad.LoadAd({});
    Frames(3, 0.05f);
    EXPECT_TRUE(ad.IsLoaded());

    // A middling rate fills some and not all.
    AdNetwork::Get().SetFillRate(0.5);
    int filled = 0;
    for (int i = 0; i < 100; ++i) {
        ad.LoadAd({});
        Frames(3, 0.05f);
        // rfind from position 0 is a prefix test and adds 1 for a fill. Three frames cover the 0.1
        // s delay, so the last event belongs to this request.
        filled += events.back().rfind("loaded", 0) == 0;
    }
    // About 50 of 100 are expected; with independent draws the standard deviation is 5, so the
    // bounds leave a wide margin for chance.
    EXPECT_GT(filled, 20);
    EXPECT_LT(filled, 80);
}

TEST_F(AdNetworkTest, ShownRewardedAdRunsThenRewardsAndCloses) {
    Init({1.0, 0.0, 0.0, 2.0});
    AdUnit& ad = Unit(AdFormat::Rewarded);
    Frame(0.25f);
    ad.LoadAd({});
    Frame(0.25f);
    ASSERT_TRUE(ad.IsLoaded());
    events.clear();
    ad.Show();
    // Show uses up the loaded ad at once, though its opening event waits for the next frame.
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_EQ(AdNetwork::Get().showing(), &ad);
    Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"opening@0.75"}));
    // The ad's 2 s count from Show at 0.50, not from the opening event at 0.75: six frames lead to
    // 2.25, the next to 2.50.
    Frames(6, 0.25f);
    EXPECT_EQ(events.size(), 1u);
    Frame(0.25f);  // 2 s after the show
    EXPECT_EQ(events, (std::vector<std::string>{"opening@0.75", "reward@2.50", "closed@2.50"}));
    EXPECT_EQ(AdNetwork::Get().showing(), nullptr);
    ad.Show();  // nothing loaded
    Frame(0.25f);
    EXPECT_EQ(events.back(), "failedShow:The ad is not ready.@2.75");
}

TEST_F(AdNetworkTest, CommandsEndTheAdOnScreen) {
    struct Case {
        AdFormat format;
        bool (*command)();
        std::vector<std::string> tail;
    };
    const std::vector<Case> cases = {
        {AdFormat::Rewarded, [] { return AdNetwork::Get().FinishShowing(); }, {"reward", "closed"}},
        {AdFormat::Rewarded, [] { return AdNetwork::Get().CloseShowing(); }, {"closed"}},
        {AdFormat::Rewarded,
         [] { return AdNetwork::Get().FailShowing("boom"); },
         {"failedShow:boom"}},
        {AdFormat::Interstitial, [] { return AdNetwork::Get().FinishShowing(); }, {"closed"}},
    };
    // 30 s is far longer than the whole test runs, so an ad here ends by a command and not by
    // itself.
    Init({1.0, 0.0, 0.0, 30.0});
    Frame(0.05f);
    for (const Case& c : cases) {
        AdUnit& ad = Unit(c.format);
        ad.LoadAd({});
        Frame(0.05f);
        ad.Show();
        Frame(0.05f);
        // Drops the load and opening events, leaving only what the command causes.
        events.clear();
        EXPECT_TRUE(c.command());
        EXPECT_TRUE(events.empty());
        Frame(0.05f);
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.substr(0, e.find('@')));
        EXPECT_EQ(names, c.tail);
        EXPECT_FALSE(AdNetwork::Get().FinishShowing());  // nothing on screen any more
        Frames(3, 0.05f);
        EXPECT_EQ(events.size(), c.tail.size());  // the cancelled end never arrives
    }
}

TEST_F(AdNetworkTest, OneFullScreenAdAtATime) {
    Init({1.0, 0.0, 0.0, 5.0});
    Frame(0.05f);
    AdUnit& a = Unit(AdFormat::Rewarded);
    AdUnit& b = Unit(AdFormat::Interstitial);
    a.LoadAd({});
    b.LoadAd({});
    Frame(0.05f);
    // Both ads are loaded, so b is refused only because a is on screen, and the refusal leaves a
    // showing.
    a.Show();
    b.Show();
    Frame(0.05f);
    EXPECT_EQ(events.back(), "failedShow:Another ad is already showing.@0.15");
    EXPECT_EQ(AdNetwork::Get().showing(), &a);
}

TEST_F(AdNetworkTest, EventsRaisedWhileDeliveringWaitForTheNextFrame) {
    Init({1.0, 0.0, 0.0, 5.0});
    AdUnit& ad = Unit(AdFormat::Interstitial);
    // With no load delay and no fill, this retry would spin forever inside one frame if events
    // raised during delivery went out in the same pass.
    ad.OnAdFailedToLoad.Add([&](const platform::AdError&) { ad.LoadAd({}); });
    AdNetwork::Get().SetFillRate(0.0);
    Frame(0.05f);
    ad.LoadAd({});  // fails, retries from inside the event, fails again ...
    Frame(0.05f);
    EXPECT_EQ(events.size(), 2u);  // init and one failure: no loop within a frame
    Frame(0.05f);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(AdNetworkTest, DestroyedAdObjectsGetNoEvents) {
    Init({1.0, 0.0, 0.5, 5.0});
    Frame(0.05f);
    Unit(AdFormat::Banner).LoadAd({});
    // Destroys the object with its 0.5 s load still in flight; the 20 frames below make 1 s, well
    // past the moment it would have reported.
    units.clear();
    events.clear();
    Frames(20, 0.05f);
    EXPECT_TRUE(events.empty());
}
