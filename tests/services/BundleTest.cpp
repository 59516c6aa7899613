/*
 * Checks how the publisher bundle starts and what it does when it cannot. Adding
 * QvSDKBundleBehaviour to a root object reads the settings file and starts logging, analytics and
 * ads within that call, so the settings must be written before StartBundle. A missing or
 * unreadable file starts nothing, while a single bad field falls back to its default and the rest
 * of the file is kept. Further tests cover the single-instance rule, the frame rate text, the
 * resume event and the pacing values that SDKBundle hands to the game.
 */
#include <sstream>

#include "PublisherTest.h"
#include "platform/sdk/AnalyticsServiceComponent.h"
#include "services/AdManager.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsServiceWrapper.h"
#include "services/SDKBundle.h"
#include "shell/CoDelegator.h"

using game::AdManager;
using game::AnalyticsServiceWrapper;
using game::QvSDKBundleBehaviour;
using game::SDKBundle;
using platform::LogLevel;

class BundleTest : public PublisherTest {};

TEST_F(BundleTest, StartsLoggingAnalyticsAndAdsAtCreation) {
    WriteSettings();
    QvSDKBundleBehaviour* bundle = StartBundle();
    // No frame has run since the component was added, so everything checked from here on has to
    // happen during creation and not in a later Update.
    EXPECT_TRUE(bundle->started());
    EXPECT_EQ(QvSDKBundleBehaviour::instance(), bundle);
    EXPECT_TRUE(bundle->gameObject()->dontDestroyOnLoad());
    // With no sequence runner in the scene, the bundle adds one to its own object.
    EXPECT_NE(bundle->gameObject()->GetComponent<game::CoDelegator>(), nullptr);
    EXPECT_EQ(bundle->fontSize, 30);
    EXPECT_TRUE(AnalyticsServiceWrapper::IsInitialized());
    EXPECT_NE(scene->Find("AnalyticsService"), nullptr);
    EXPECT_TRUE(AdManager::Instance().initialized());
    EXPECT_TRUE(Logged(LogLevel::Info, " SDKBundle/QvSDKBundle: Initializing Analytics"));
    EXPECT_TRUE(Logged(LogLevel::Info, " SDKBundle/QvSDKBundle: Initializing Ad"));
    EXPECT_TRUE(Logged(LogLevel::Info, "【Ads Initialized】"));
    EXPECT_FLOAT_EQ(SDKBundle::GetInterIntervalTime(), 15.f);
    EXPECT_EQ(SDKBundle::GetRewardUnitID(), "test-rewarded");
}

TEST_F(BundleTest, UsesAnExistingRunnerAndAdoptsAnExistingServiceObject) {
    WriteSettings();
    // The runner and the service object exist before the bundle. The bundle must find both and not
    // create its own: a second runner would log the "has instance" line that the last check rules
    // out.
    auto* entry = scene->CreateObject("Launch");
    auto* runner = entry->AddComponent<game::CoDelegator>();
    auto* sdk = scene->CreateObject("GA");
    sdk->AddComponent<platform::AnalyticsServiceComponent>();
    // The object starts inactive and under another name, so the checks below show that the bundle
    // finds it by its component, renames it and switches it on.
    sdk->SetActive(false);
    QvSDKBundleBehaviour* bundle = StartBundle();
    EXPECT_EQ(bundle->gameObject()->GetComponent<game::CoDelegator>(), nullptr);
    EXPECT_EQ(&game::CoDelegator::Instance(), runner);
    EXPECT_EQ(sdk->name(), "AnalyticsService");
    EXPECT_TRUE(sdk->activeSelf());
    EXPECT_FALSE(platform::Log::ContainsText("has instance, destroying CoDelegator"));
}

// A settings file that cannot be used: the bundle logs the error and starts nothing.
struct BadSettingsCase {
    const char* name;
    const char* text;  // nullptr: no file
    // Part of the text expected in an error line that gives the cause. It is searched as a
    // substring, so the file path or parser message around it may vary.
    const char* detail;
};

// Combines the fixture with the parameter source, so that the same test body runs once per
// unusable file.
class BundleBadSettingsTest : public BundleTest,
                              public ::testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BundleBadSettingsTest, GameRunsOnWithoutAdsAndAnalytics) {
    const BadSettingsCase& c = GetParam();
    // A null text skips the write, which leaves the settings folder empty and gives the
    // missing-file case.
    if (c.text) WriteSettingsText(c.text);
    QvSDKBundleBehaviour* bundle = StartBundle();
    EXPECT_TRUE(Logged(LogLevel::Error, "Can't find QvSDKBundle Settings file."));
    bool detailed = false;
    for (const auto& l : platform::Log::Captured())
        if (l.level == LogLevel::Error && l.text.find(c.detail) != std::string::npos)
            detailed = true;
    EXPECT_TRUE(detailed) << c.detail;
    EXPECT_FALSE(bundle->started());
    // Asked before the first call to Instance() in this test, so that the answer shows what the
    // bundle did and not what the test caused.
    EXPECT_FALSE(AdManager::HasInstance());
    EXPECT_FALSE(AnalyticsServiceWrapper::IsInitialized());
    // 60 frames of 0.05 s make 3 s, which gives a delayed start time to show itself before the ad
    // network is checked.
    Frames(60, 0.05f);
    EXPECT_FALSE(AdManager::Instance().IsRewardADReady());
    EXPECT_FALSE(platform::AdNetwork::Get().isInitializing() ||
                 platform::AdNetwork::Get().isInitialized());
    // Defaults answer in the meantime.
    EXPECT_FLOAT_EQ(SDKBundle::GetInterIntervalTime(), 15.f);
    EXPECT_FALSE(SDKBundle::IsEnableAds());
}

// The three files fail at different stages: opening, parsing (the JSON breaks off inside "true")
// and the check of the top-level type, where an array is valid JSON but not an object. The lambda
// turns the case name into the test name suffix, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BundleBadSettingsTest,
    ::testing::Values(BadSettingsCase{"missing", nullptr, "not found"},
                      BadSettingsCase{"broken", "{\"enableAds\": tru", "not valid JSON"},
                      BadSettingsCase{"notObject", "[1, 2]", "must be a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleTest, BadFieldsKeepTheirDefaults) {
    // Five known fields have a wrong type or an out-of-range value, and one field is unknown. A
    // fill rate of 2.0 is a valid number but above the range, so it returns to 1.0.
    WriteSettings({{"interstitialIntervalTime", -3},
                   {"enableFPS", "yes"},
                   {"logLevel", "LOUD"},
                   {"adNetworkFillRate", 2.0},
                   {"portalOpen", "yes"},
                   {"typo", 1}});
    StartBundle();
    const auto* s = SDKBundle::SDKSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->interstitialIntervalTime, 15.f);
    EXPECT_FALSE(s->enableFPS);
    EXPECT_EQ(s->logLevel, game::QvLogLevel::DEBUG);
    EXPECT_EQ(s->adNetworkFillRate, 1.0);
    EXPECT_FALSE(s->portalOpen);  // the portal stays closed unless the settings say true
    // A good field in the same file keeps its value: bad neighbours do not discard the whole file.
    EXPECT_TRUE(s->enableAds);
    int errors = 0;
    // Counts error lines that start with the field prefix (rfind with position 0 is a starts-with
    // test). One line per bad field gives 5; the unknown field adds a warning and does not count.
    for (const auto& l : platform::Log::Captured())
        if (l.level == LogLevel::Error && l.text.rfind("SDKBundle/Settings.json: field '", 0) == 0)
            ++errors;
    EXPECT_EQ(errors, 5);
    EXPECT_TRUE(
        Logged(LogLevel::Warning, "SDKBundle/Settings.json: unknown field 'typo' is ignored"));
    EXPECT_TRUE(QvSDKBundleBehaviour::instance() != nullptr);
}

TEST_F(BundleTest, NotAtTheRootStartsNothing) {
    WriteSettings();
    auto* parent = scene->CreateObject("Parent");
    // The parent makes this a child object. The bundle must then log the error and leave analytics
    // off, even though the settings file is valid.
    auto* child = scene->CreateObject("QvSDKBundle", parent->transform());
    auto* bundle = child->AddComponent<QvSDKBundleBehaviour>();
    EXPECT_TRUE(Logged(LogLevel::Error, QvSDKBundleBehaviour::NOT_AT_ROOT_ERROR));
    EXPECT_FALSE(bundle->started());
    EXPECT_FALSE(AnalyticsServiceWrapper::IsInitialized());
}

TEST_F(BundleTest, ASecondBundleRemovesItsObject) {
    WriteSettings();
    QvSDKBundleBehaviour* first = StartBundle();
    auto* secondObject = scene->CreateObject("QvSDKBundle2");
    secondObject->AddComponent<QvSDKBundleBehaviour>();
    // The object that holds the second bundle is removed as well, during the AddComponent call,
    // and the first bundle stays the instance.
    EXPECT_TRUE(secondObject->isDestroyed());
    EXPECT_EQ(QvSDKBundleBehaviour::instance(), first);
    EXPECT_EQ(platform::AnalyticsService::Get().Captured().size(), 0u);
}

TEST_F(BundleTest, FrameRateTextChangesAtMostTwiceASecond) {
    WriteSettings({{"enableFPS", true}});
    QvSDKBundleBehaviour* bundle = StartBundle();
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {  // 2 s at 20 frames a second
        Frame(0.05f);
        // Keeps a text just when it differs from the one before. The first frame may still show
        // the empty text, so at least two entries mean that the text was filled in later.
        if (texts.empty() || texts.back() != bundle->fpsText) texts.push_back(bundle->fpsText);
    }
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.back(), "FPS: 20.0");
    auto label = bundle->OnGUI();
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->x, 40.f);
    EXPECT_EQ(label->width, 100.f);
    EXPECT_EQ(label->height, 20.f);
    EXPECT_EQ(label->fontSize, 30);

    // The rate changes to 40 a second: the text follows at the next refresh, within 0.5 s.
    int frames = 0;
    while (bundle->fpsText == "FPS: 20.0" && frames < 40) Frame(0.025f), ++frames;
    EXPECT_EQ(bundle->fpsText, "FPS: 40.0");
    EXPECT_LE(frames, 20);

    // A rate that differs every frame: still at most two new texts a second.
    int changes = 0;
    std::string last = bundle->fpsText;
    for (int i = 0; i < 100; ++i) {  // 2 s
        // Frames of 0.024 s and 0.016 s alternate, so 100 of them take 2 s and allow 4 refreshes.
        // The text shows the rate of a single frame, 1 / 0.024 = 41.7 or 1 / 0.016 = 62.5, and not
        // their average of 50.
        Frame(i % 2 ? 0.016f : 0.024f);
        if (bundle->fpsText != last) ++changes, last = bundle->fpsText;
    }
    EXPECT_LE(changes, 4);
    EXPECT_TRUE(last == "FPS: 62.5" || last == "FPS: 41.7") << last;
}

// One decimal, halves rounded away from zero on the rate's shortest decimal form.
TEST_F(BundleTest, FrameRateTextRoundsHalvesUp) {
    WriteSettings({{"enableFPS", true}});
    QvSDKBundleBehaviour* bundle = StartBundle();
    // The frame times are chosen so that the rate falls on a half in the second decimal. Plain
    // printf rounding works on the binary value and takes exact ties to even, which would turn
    // 1.25 into 1.2; the expected text is 1.3.
    const std::pair<float, const char*> cases[] = {
        {0.8f, "FPS: 1.3"},           // 1.25
        {1.f / 1.15f, "FPS: 1.2"},    // 1.15
        {1.f / 59.95f, "FPS: 60.0"},  // 59.95
        {0.05f, "FPS: 20.0"},
    };
    for (const auto& [dt, text] : cases) {
        // Runs for at least 0.6 s, longer than the 0.5 s between refreshes, so the text from the
        // previous case is replaced. With a frame time of 0.8 s a single frame is enough.
        for (float t = 0.f; t < 0.6f; t += dt) Frame(dt);
        EXPECT_EQ(bundle->fpsText, text) << "fps " << bundle->fps;
    }
}

TEST_F(BundleTest, OverlayOffByDefaultAndResumeRaisedAfterFocusReturns) {
    WriteSettings();
    QvSDKBundleBehaviour* bundle = StartBundle();
    Frames(20, 0.05f);
    EXPECT_FALSE(bundle->OnGUI().has_value());
    EXPECT_TRUE(bundle->fpsText.empty());
    int resumed = 0;
    game::AnalyticsManager::OnApplicationResumeEvent().Add([&] { ++resumed; });
    // Focus gained without being lost first is not a resume. The event needs the pair of false and
    // then true, and is raised once for it.
    scene->SendApplicationFocus(true);
    EXPECT_EQ(resumed, 0);
    scene->SendApplicationFocus(false);
    scene->SendApplicationFocus(true);
    EXPECT_EQ(resumed, 1);
}

// The pacing fields: the code's defaults keep the game's own rules (a 15 s interval, the first
// interstitial at once, none held after a reward, a flyer 5 s after the last, spins without a
// rest); the shipped settings make them calmer; out-of-range values keep the defaults.
TEST_F(BundleTest, PacingDefaultsKeepTheGamesRulesAndTheShippedSettingsAreCalmer) {
    // Built without a file, so these are the defaults in the code and not values from
    // BaseSettings.
    const game::SDKBundleSettings defaults;
    EXPECT_FLOAT_EQ(defaults.interstitialIntervalTime, 15.f);
    EXPECT_FLOAT_EQ(defaults.interstitialFirstDelay, 0.f);
    EXPECT_FLOAT_EQ(defaults.interstitialAfterReward, 0.f);
    EXPECT_FLOAT_EQ(defaults.flyRewardInterval, 5.f);
    EXPECT_FLOAT_EQ(defaults.spinCooldown, 0.f);
    EXPECT_FLOAT_EQ(defaults.speedBoostMul, 3.f);
    EXPECT_FLOAT_EQ(defaults.speedBoostSeconds, 300.f);
    EXPECT_FALSE(defaults.notationCarries);  // "1000K" stays in its unit

    // Mixes refused and accepted values: -1 is below the range, "soon" is not a number and 0.5
    // would slow the game down, so these three keep their defaults. The other three reach the
    // getters unchanged.
    WriteSettings({{"interstitialFirstDelay", -1},
                   {"interstitialAfterReward", "soon"},
                   {"flyRewardInterval", 90},
                   {"spinCooldown", 120},
                   {"speedBoostMul", 0.5},
                   {"speedBoostSeconds", 120}});
    StartBundle();
    EXPECT_FLOAT_EQ(SDKBundle::GetInterFirstDelay(), 0.f);
    EXPECT_FLOAT_EQ(SDKBundle::GetInterAfterReward(), 0.f);
    EXPECT_FLOAT_EQ(SDKBundle::GetFlyRewardInterval(), 90.f);
    EXPECT_FLOAT_EQ(SDKBundle::GetSpinCooldown(), 120.f);
    EXPECT_FLOAT_EQ(SDKBundle::GetSpeedBoostMul(), 3.f);  // below x1: the default
    EXPECT_FLOAT_EQ(SDKBundle::GetSpeedBoostSeconds(), 120.f);

    // Reads the settings that ship with the game from the source tree, not from the temporary
    // content folder of this test.
    std::ifstream shippedFile(std::string(IF_SOURCE_CONTENT) + "/SDKBundle/Settings.json");
    std::stringstream text;
    text << shippedFile.rdbuf();
    const auto shipped = game::SDKBundleSettings::Parse(text.str(), "shipped");
    // Stops the test if the shipped file does not parse, because the optional is dereferenced
    // below.
    ASSERT_TRUE(shipped.has_value());
    // Checks bounds and not exact numbers, so the shipped pacing can be tuned within them without
    // touching this test.
    EXPECT_GE(shipped->interstitialIntervalTime, 180.f);
    EXPECT_GE(shipped->interstitialFirstDelay, 300.f);
    EXPECT_GE(shipped->interstitialAfterReward, 30.f);
    EXPECT_GE(shipped->flyRewardInterval, 60.f);
    EXPECT_GE(shipped->spinCooldown, 120.f);
    EXPECT_LE(shipped->spinCooldown, 600.f);  // a few minutes
    EXPECT_TRUE(shipped->notationCarries);      // "1M", not "1000K"
}
