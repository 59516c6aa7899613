/*
 * Checks the analytics side of the publisher bundle, from the event calls the game makes to what
 * the platform's analytics service captures. Events raised before start-up wait in a queue in
 * AnalyticsServiceWrapper; start-up with consent sends them in order, and start-up without consent
 * drops them. Play reports enter through SDKBundle, become progression events and also update the
 * counters in AnalyticsStorageHelper, which live in LocalSave. The remaining tests cover user ids
 * and log level filtering. Tests that start analytics write the settings file first, because
 * start-up reads it.
 */
#include <regex>

#include "PublisherTest.h"
#include "platform/core/Random.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsServiceWrapper.h"
#include "services/AnalyticsStorageHelper.h"
#include "services/AnalyticsUserIdHelper.h"
#include "services/QvLog.h"
#include "services/SDKBundle.h"
#include "shell/LocalSave.h"

using game::AnalyticsEvents;
using game::AnalyticsManager;
using game::AnalyticsServiceWrapper;
using game::AnalyticsStorageHelper;
using game::QvLog;
using game::QvLogLevel;
using game::SDKBundle;
using platform::LogLevel;

class AnalyticsTest : public PublisherTest {};

TEST_F(AnalyticsTest, EventsSentBeforeStartUpAreSentFirstAndInOrder) {
    WriteSettings();
    // No bundle exists yet, so both events go into the queue. The capture is already running from
    // SetUp, which is why an empty capture proves that nothing went out early.
    AnalyticsEvents::FloorUnlock(2);
    AnalyticsEvents::NewMinute(1);
    EXPECT_EQ(AnalyticsServiceWrapper::QueuedCount(), 2u);
    EXPECT_TRUE(platform::AnalyticsService::Get().Captured().empty());

    StartBundle();
    AnalyticsEvents::PrestigeUp(12, 3);
    EXPECT_EQ(AnalyticsServiceWrapper::QueuedCount(), 0u);
    // The two queued events must come before PrestigeUp, which was raised after start-up. Sending
    // the queue after accepting new events would put PrestigeUp:0012_003 first and fail here.
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"FloorUnlock:0002", "newminute:minute0001",
                                                     "PrestigeUp:0012_003"}));
    EXPECT_TRUE(Logged(LogLevel::Info, " SDKBundle/AnalyticsService: Pending events: 2"));
}

TEST_F(AnalyticsTest, WithoutConsentNothingIsSentAndTheQueueIsEmptied) {
    WriteSettings();
    AnalyticsEvents::Design("early");
    // Start-up is called directly, because StartBundle would not let the test choose the consent
    // value. WriteSettings has to come first: the pointer from SDKSettings() is dereferenced here.
    AnalyticsManager::Initialize(*SDKBundle::SDKSettings(), false);
    EXPECT_TRUE(AnalyticsServiceWrapper::IsDisabled());
    EXPECT_FALSE(AnalyticsServiceWrapper::IsInitialized());
    EXPECT_EQ(AnalyticsServiceWrapper::QueuedCount(), 0u);
    // After a refusal, new events are dropped at once and not queued. A growing queue would hold
    // events that no later start-up sends.
    AnalyticsEvents::Design("late");
    AnalyticsEvents::Ad(platform::AnalyticsAdAction::Request, platform::AnalyticsAdType::Banner,
                        "n", "p");
    EXPECT_EQ(AnalyticsServiceWrapper::QueuedCount(), 0u);
    // A later start-up with consent changes nothing: the decision is made once.
    AnalyticsServiceWrapper::Initialize(true);
    AnalyticsEvents::Design("later");
    EXPECT_TRUE(platform::AnalyticsService::Get().Captured().empty());
    EXPECT_FALSE(platform::AnalyticsService::Get().isInitialized());
}

// Numbers are padded with zeros to four digits, and the second number of PrestigeUp to three, so
// 12 and 3 give 0012_003. Changing the padding would give the same event a new id.
TEST_F(AnalyticsTest, CatalogueIds) {
    EXPECT_EQ(AnalyticsEvents::NewMinuteId(7), "newminute:minute0007");
    EXPECT_EQ(AnalyticsEvents::NewMinuteId(100), "newminute:minute0100");
    EXPECT_EQ(AnalyticsEvents::FloorUnlockId(12), "FloorUnlock:0012");
    EXPECT_EQ(AnalyticsEvents::FactoryUnlockId(2), "FactoryUnlock:0002");
    EXPECT_EQ(AnalyticsEvents::PrestigeUpId(12, 3), "PrestigeUp:0012_003");
}

TEST_F(AnalyticsTest, PlayReportingBecomesProgressionEventsAndCounters) {
    WriteSettings();
    StartBundle();
    std::vector<std::pair<int, bool>> played;
    // The listener receives the running number of finished games, lost ones included: 1 after the
    // win and 2 after the loss.
    AnalyticsManager::OnGamePlayed().Add(
        [&](int count, bool high) { played.emplace_back(count, high); });

    // An empty level name is reported as "game", which gives the "Start game" entry expected
    // below.
    SDKBundle::OnGameStarted("");
    EXPECT_TRUE(AnalyticsManager::HasGameStarted());
    SDKBundle::OnGameFinished(true, 50, "level-1", game::AnalyticsProperties::object());
    SDKBundle::OnGameStarted("level-2");
    SDKBundle::OnGameFinished(false, 20, "level-2", game::AnalyticsProperties::object());
    EXPECT_FALSE(AnalyticsManager::HasGameStarted());

    std::vector<std::string> progress;
    // Flattens each progression event to "status progress score" and leaves the score out when the
    // event has none. Start events carry no score, so they stay at two words, while a win with 50
    // points reads "Complete level-1 50".
    for (const auto& e : platform::AnalyticsService::Get().Captured())
        if (e["kind"] == "progression")
            progress.push_back(
                e["status"].get<std::string>() + " " + e["progress"].get<std::string>() +
                (e.contains("score") ? " " + std::to_string(e["score"].get<int>()) : ""));
    EXPECT_EQ(progress, (std::vector<std::string>{"Start game", "Complete level-1 50",
                                                  "Start level-2", "Fail level-2 20"}));
    EXPECT_EQ(played, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}}));
    EXPECT_EQ(AnalyticsStorageHelper::GetGameCount(), 2);
    EXPECT_EQ(AnalyticsStorageHelper::GetSuccessfulGameCount(), 1);
    // One win in two games: 1 / 2 = 0.5.
    EXPECT_DOUBLE_EQ(AnalyticsStorageHelper::GetWinRate(), 0.5);
    EXPECT_EQ(AnalyticsStorageHelper::GetLevel(), "level-2");
    EXPECT_FLOAT_EQ(AnalyticsStorageHelper::GetGameHighestScore(),
                    50.f);  // a lower score keeps the best
}

TEST_F(AnalyticsTest, CustomEventsAndTheArrayLimit) {
    WriteSettings();
    StartBundle();
    SDKBundle::TrackCustomEvent("shop:open", game::AnalyticsProperties{{"tab", "boost"}});
    // Four values are exactly at the limit, so no error may be logged yet. The fifth value below
    // crosses it.
    SDKBundle::TrackCustomEvent("spin:result", game::AnalyticsValues{1, 2, 3, 4});
    const std::string limitError =
        " SDKBundle/Event Error: More than  4 events count, please use other methods!";
    EXPECT_FALSE(platform::Log::ContainsText(limitError));
    SDKBundle::TrackCustomEvent("spin:result", game::AnalyticsValues{1, 2, 3, 4, 5});
    EXPECT_TRUE(Logged(LogLevel::Error, limitError));
    const auto& events = platform::AnalyticsService::Get().Captured();
    // The three events are the shop event, the four values and the five values. Going over the
    // limit logs an error but does not block the event, so index 2 holds all five numbers.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["fields"], (nlohmann::json{{"tab", "boost"}}));
    EXPECT_EQ(events[2]["fields"], (nlohmann::json{1, 2, 3, 4, 5}));  // still sent
}

// Runs without a bundle or settings, since the counters need just the local store. On an empty
// store the win rate is 0 and not a division by zero games.
TEST_F(AnalyticsTest, StoredCountersAndDefaults) {
    EXPECT_FALSE(AnalyticsStorageHelper::HasWinRate());
    EXPECT_EQ(AnalyticsStorageHelper::GetWinRate(), 0.0);
    EXPECT_EQ(AnalyticsStorageHelper::GetLevel(), "");
    EXPECT_FALSE(AnalyticsStorageHelper::HasGameHighestScore());
    AnalyticsStorageHelper::IncrementAppLaunchCount();
    // The first launch is the one where the count has just become 1, so the increment has to come
    // before the question. A second increment makes the answer false.
    EXPECT_TRUE(AnalyticsStorageHelper::IsFirstAppLaunch());
    AnalyticsStorageHelper::IncrementAppLaunchCount();
    EXPECT_FALSE(AnalyticsStorageHelper::IsFirstAppLaunch());
    AnalyticsStorageHelper::IncrementInterstitialShownCount();
    AnalyticsStorageHelper::IncrementRewardedVideoShownCount();
    AnalyticsStorageHelper::IncrementRewardedVideoShownCount();
    // Reads the counters by their literal store keys. Renaming a key in the helper would fail
    // here, and would also lose the counts already saved on players' devices.
    EXPECT_EQ(game::LocalSave::GetInt("QvBundle_FSShownCount", 0), 1);
    EXPECT_EQ(game::LocalSave::GetInt("QvBundle_RVShownCount", 0), 2);
    // More successes than games (a damaged store) still caps the rate at 1.
    game::LocalSave::SetInt("QvBundle_GameCount", 1);
    game::LocalSave::SetInt("QvBundle_SuccessfulGameCount", 3);
    // 3 successes in 1 game would be a rate of 3.0 without the cap.
    EXPECT_EQ(AnalyticsStorageHelper::GetWinRate(), 1.0);
    // With no score stored, even 0.5 counts as a new best and creates the key.
    EXPECT_TRUE(AnalyticsStorageHelper::UpdateGameHighestScore(0.5f));
    EXPECT_TRUE(AnalyticsStorageHelper::HasGameHighestScore());
}

TEST_F(AnalyticsTest, UserIdIsARandomGuidStoredOnFirstUse) {
    EXPECT_FALSE(game::LocalSave::HasKey("Qv_ANALYTICS_USER_IDENTIFIER"));
    const std::string id = game::AnalyticsUserIdHelper::GetUserId();
    // The pattern is that of a random (version 4) GUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b. Letters must be lower case.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(game::LocalSave::GetString("Qv_ANALYTICS_USER_IDENTIFIER", ""), id);
    // A second call returns the stored id, whereas NewGuid below draws a new one and so must
    // differ.
    EXPECT_EQ(game::AnalyticsUserIdHelper::GetUserId(), id);
    EXPECT_NE(game::AnalyticsUserIdHelper::NewGuid(), id);
}

// A seeded run still gets a fresh id, and drawing one leaves the game's random sequence alone.
TEST_F(AnalyticsTest, UserIdDoesNotUseTheGameRandom) {
    platform::Random::Seed(7);
    // Records the first draw after seed 7. The same seed followed by NewGuid must still give this
    // number; if the GUID took even one value from the game's generator, the next draw would be a
    // later one in the sequence.
    const int expected = platform::Random::Range(0, 1 << 30);
    platform::Random::Seed(7);
    const std::string first = game::AnalyticsUserIdHelper::NewGuid();
    EXPECT_EQ(platform::Random::Range(0, 1 << 30), expected);
    platform::Random::Seed(7);
    // With the same seed again, a GUID built from the game's generator would repeat the first one.
    EXPECT_NE(game::AnalyticsUserIdHelper::NewGuid(), first);
}

TEST_F(AnalyticsTest, QvLogLevels) {
    struct Case {
        QvLogLevel level;
        bool info, warning, error;
    };
    // Each level lets through its own messages and the more severe ones: WARNING drops "i" but
    // keeps "w" and "e". The captured log is cleared per case, otherwise lines from the DEBUG case
    // would satisfy the later ones.
    for (const Case& c :
         {Case{QvLogLevel::DEBUG, true, true, true}, Case{QvLogLevel::WARNING, false, true, true},
          Case{QvLogLevel::ERROR, false, false, true}}) {
        platform::Log::ClearCaptured();
        QvLog::Initialize(c.level);
        QvLog::Log("T", "i");
        QvLog::LogW("T", "w");
        QvLog::LogE("T", "e");
        EXPECT_EQ(Logged(LogLevel::Info, " SDKBundle/T: i"), c.info) << game::EnumName(c.level);
        EXPECT_EQ(Logged(LogLevel::Warning, " SDKBundle/T: w"), c.warning)
            << game::EnumName(c.level);
        EXPECT_EQ(Logged(LogLevel::Error, " SDKBundle/T: e"), c.error) << game::EnumName(c.level);
    }
    // DisableLogs also silences errors, which even the ERROR level lets through. The log is
    // cleared after the call so that the check sees just what LogE adds.
    QvLog::DisableLogs();
    platform::Log::ClearCaptured();
    QvLog::LogE("T", "e");
    EXPECT_TRUE(platform::Log::Captured().empty());
    EXPECT_FALSE(QvLog::IsLogsEnabled());
}
