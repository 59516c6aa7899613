#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AdNetwork.h"
#include "services/SDKBundleSettings.h"
#include "shell/EnumNames.h"

namespace game {

#define ANALYTICS_PROVIDER_LIST(X) X(QvAnalytics, 0) X(AnalyticsService, 1)
GAME_ENUM(AnalyticsProvider, int32_t, ANALYTICS_PROVIDER_LIST)

// Named values of a custom analytics event (a JSON object) and the values of an array event.
using AnalyticsProperties = nlohmann::json;
using AnalyticsValues = std::vector<nlohmann::json>;

// Static facade of the publisher bundle: its settings and its play reporting.
class SDKBundle {
public:
    using AnalyticsProvider = game::AnalyticsProvider;

    static constexpr std::string_view Version = "1.0.1";
    // The most values one array-style custom event may carry.
    static constexpr int maxEventCount = 4;
    static const std::string& token();

    // The settings record, loaded on first use and kept; nullptr when it could not be loaded
    // (the load is not retried).
    static const SDKBundleSettings* SDKSettings();
    // Tests: a change applied to the settings each time they are loaded (empty for none). It
    // outlives the singletons, so a fixture sets it before booting and clears it after.
    static void SetSettingsEdit(std::function<void(SDKBundleSettings&)> edit);
    // Missing settings answer the record's defaults.
    static float GetInterIntervalTime();
    static bool IsEnableAds();
    static bool IsPortalOpen();
    static bool IsNotationCarrying();
    static float GetInterFirstDelay();
    static float GetInterAfterReward();
    static float GetFlyRewardInterval();
    static float GetSpinCooldown();
    static float GetSpeedBoostMul();
    static float GetSpeedBoostSeconds();
    // The build is for Android: the Android unit ids.
    static std::string GetRewardUnitID();
    static std::string GetInterUnitID();
    static std::string GetBannerUnitID();
    // The local ad network's behaviour from the settings.
    static platform::AdNetworkSettings GetAdNetworkSettings();

    // Play reporting; the game itself does not call these.
    static void OnGameStarted(std::string_view level);
    static void OnGameStarted(std::string_view level, const AnalyticsProperties& properties);
    static void GameSuccess(std::string_view level);
    static void GameFailed(std::string_view level);
    static void GameFinished(bool success, std::string_view level);
    static void OnGameFinished(bool completed, int score, std::string_view level,
                               const AnalyticsProperties& properties);
    static void TrackCustomEvent(std::string_view name, const AnalyticsProperties& properties);
    // More than maxEventCount values logs an error; the event is still sent.
    static void TrackCustomEvent(std::string_view name, const AnalyticsValues& values);
};

}  // namespace game
