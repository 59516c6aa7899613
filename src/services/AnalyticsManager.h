#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Event.h"
#include "services/IAnalyticsProvider.h"
#include "services/SDKBundle.h"
#include "services/SDKBundleSettings.h"

namespace game {

// Start-up of analytics and the bundle's play reporting (games started and finished, custom
// events), raised on hubs that the providers turn into service events.
class AnalyticsManager {
public:
    static constexpr std::string_view TAG = "QvGamesAnalytics";
    static constexpr std::string_view NO_GAME_LEVEL = "game";

    static bool HasGameStarted();

    // Hubs.
    static platform::Event<int, bool>& OnGamePlayed();  // game count, new high score
    static platform::Event<std::string_view, const AnalyticsProperties&>& OnGameStartedEvent();
    static platform::Event<bool, int, std::string_view, const AnalyticsProperties&>&
    OnGameFinishedEvent();
    static platform::Event<>& OnTrackCustomValueEvent();
    static platform::Event<>& OnApplicationFirstLaunchEvent();
    static platform::Event<>& OnApplicationLaunchEvent();
    static platform::Event<>& OnApplicationResumeEvent();
    static platform::Event<std::string_view, const AnalyticsProperties&, std::string_view,
                           const std::vector<AnalyticsProvider>&>&
    OnTrackCustomEvent();
    static platform::Event<std::string_view, const AnalyticsValues&>& OnTrackArrayCustomEvent();

    static const std::vector<AnalyticsProvider>& DefaultAnalyticsProvider();
    // The one provider, once Initialize has run; nullptr before.
    static IAnalyticsProvider* AnalyticsServiceProvider();

    static void Initialize(const SDKBundleSettings& settings, bool consent);
    static void OnApplicationResume();

    // An empty level reports NO_GAME_LEVEL.
    static void TrackGameStarted(std::string_view level, const AnalyticsProperties& properties);
    static void TrackGameFinished(bool completed, int score, std::string_view level,
                                  const AnalyticsProperties& properties);
    // Empty providers: DefaultAnalyticsProvider.
    static void TrackCustomEvent(std::string_view name, const AnalyticsProperties& properties,
                                 std::string_view type,
                                 const std::vector<AnalyticsProvider>& providers);
    static void TrackCustomEvent(std::string_view name, const AnalyticsValues& values);
};

}  // namespace game
