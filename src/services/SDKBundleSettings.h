#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/QvLog.h"

namespace game {

// The publisher settings record, shipped as content/SDKBundle/Settings.json. The keys and ids
// are build configuration: never shown or logged.
class SDKBundleSettings {
public:
    static constexpr std::string_view SETTING_RESOURCES_PATH = "SDKBundle/Settings";

    bool enableFPS = false;
    std::string analyticsAndroidGameKey;
    std::string analyticsAndroidSecretKey;
    std::string analyticsIosGameKey;
    std::string analyticsIosSecretKey;
    std::string socialAppId;
    bool enableAds = false;
    float interstitialIntervalTime = 15.0f;
    std::string androidAdsAppID;
    std::string androidRewardAdUnitID;
    std::string androidInterstitialAdUnitID;
    std::string androidBannerAdUnitID;
    std::string iOSAdsAppID;
    std::string iOSRewardAdUnitID;
    std::string iOSInterstitialAdUnitID;
    std::string iOSBannerAdUnitID;
    std::optional<std::string> EditorIdfa;
    // Offers the portal to the next world on the main screen; off keeps its button hidden.
    bool portalOpen = false;
    // Big numbers that round up to a thousand of one unit show as one of the next ("1M", not
    // "1000K"); off, the notation stays in its unit.
    bool notationCarries = false;
    // Pacing. The defaults keep the game's own rules; the shipped settings make them calmer.
    // Seconds a new save plays (factories earning) before its first interstitial.
    float interstitialFirstDelay = 0.f;
    // Seconds without an interstitial after a rewarded ad ends or a reward is paid.
    float interstitialAfterReward = 0.f;
    // Seconds from one flying bonus leaving (claimed, closed or flown off) to the next.
    float flyRewardInterval = 5.f;
    // Seconds between two lucky spins; 0 is no limit.
    float spinCooldown = 0.f;
    // The flyer's speed boost: production and income times speedBoostMul for speedBoostSeconds
    // (research lengthens it).
    float speedBoostMul = 3.f;
    float speedBoostSeconds = 300.f;

    // Level of the bundle's own log lines.
    QvLogLevel logLevel = QvLogLevel::DEBUG;
    // The local ad network's behaviour.
    double adNetworkFillRate = 1.0;
    double adNetworkInitLatency = 0.5;
    double adNetworkLoadLatency = 1.0;
    double adNetworkAdLength = 5.0;

    // The record at "SDKBundle/Settings" (file Settings.json under the content root), or none
    // when it is missing or is not a JSON object (the reason is logged).
    static std::optional<SDKBundleSettings> Load();
    // A field of the wrong type or out of range logs an error and keeps its default; unknown
    // fields log a warning.
    static std::optional<SDKBundleSettings> Parse(std::string_view text, std::string_view source);
};

}  // namespace game
