/*
 * Gives static access to the bundle settings and forwards play reports to AnalyticsManager. The
 * settings are loaded on the first SDKSettings call and held in a shared state; the single-value
 * getters go through SettingsOrDefaults, so they also answer when the load failed. The shorter
 * report methods fill in the arguments they lack and pass the call on: GameSuccess and GameFailed
 * go through GameFinished to OnGameFinished, which makes the one call to AnalyticsManager.
 */
#include "services/SDKBundle.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>

#include "services/AnalyticsManager.h"
#include "services/QvLog.h"
#include "shell/Singleton.h"

namespace game {
namespace {
struct SDKBundleState : Singleton<SDKBundleState> {
    // Tells a load that failed from one not yet tried; settings is empty in both cases.
    bool loaded = false;
    std::optional<SDKBundleSettings> settings;
    std::string token;
};
SDKBundleState& State() {
    return SDKBundleState::Instance();
}
// The fallback is a static record, so the returned reference does not point to a temporary.
const SDKBundleSettings& SettingsOrDefaults() {
    static const SDKBundleSettings defaults;
    const SDKBundleSettings* s = SDKBundle::SDKSettings();
    return s ? *s : defaults;
}
}  // namespace

const std::string& SDKBundle::token() {
    return State().token;
}

// Held outside SDKBundleState, so a fresh state that loads the settings again gets the same edit.
static std::function<void(SDKBundleSettings&)>& SettingsEdit() {
    static std::function<void(SDKBundleSettings&)> edit;
    return edit;
}

// Settings that are already loaded are not touched; the edit has to be in place before the first
// SDKSettings call.
void SDKBundle::SetSettingsEdit(std::function<void(SDKBundleSettings&)> edit) {
    SettingsEdit() = std::move(edit);
}

const SDKBundleSettings* SDKBundle::SDKSettings() {
    auto& st = State();
    if (!st.loaded) {
        // Set before the load and the edit, so an edit that itself calls a settings getter is
        // given the record instead of starting a second load.
        st.loaded = true;
        st.settings = SDKBundleSettings::Load();
        // The edit sees only a record that was loaded; the fallback defaults are never edited.
        // Calling an empty std::function would throw, hence the test.
        if (st.settings && SettingsEdit()) SettingsEdit()(*st.settings);
    }
    return st.settings ? &*st.settings : nullptr;
}

// Like the getters after it, this may trigger the load if nothing has asked for the settings yet.
float SDKBundle::GetInterIntervalTime() {
    return SettingsOrDefaults().interstitialIntervalTime;
}
bool SDKBundle::IsEnableAds() {
    return SettingsOrDefaults().enableAds;
}
bool SDKBundle::IsPortalOpen() {
    return SettingsOrDefaults().portalOpen;
}

bool SDKBundle::IsNotationCarrying() {
    return SettingsOrDefaults().notationCarries;
}
float SDKBundle::GetInterFirstDelay() {
    return SettingsOrDefaults().interstitialFirstDelay;
}
float SDKBundle::GetInterAfterReward() {
    return SettingsOrDefaults().interstitialAfterReward;
}
float SDKBundle::GetFlyRewardInterval() {
    return SettingsOrDefaults().flyRewardInterval;
}
float SDKBundle::GetSpinCooldown() {
    return SettingsOrDefaults().spinCooldown;
}
float SDKBundle::GetSpeedBoostMul() {
    return SettingsOrDefaults().speedBoostMul;
}
float SDKBundle::GetSpeedBoostSeconds() {
    return SettingsOrDefaults().speedBoostSeconds;
}
std::string SDKBundle::GetRewardUnitID() {
    return SettingsOrDefaults().androidRewardAdUnitID;
}
std::string SDKBundle::GetInterUnitID() {
    return SettingsOrDefaults().androidInterstitialAdUnitID;
}
std::string SDKBundle::GetBannerUnitID() {
    return SettingsOrDefaults().androidBannerAdUnitID;
}

platform::AdNetworkSettings SDKBundle::GetAdNetworkSettings() {
    const SDKBundleSettings& s = SettingsOrDefaults();
    platform::AdNetworkSettings n;
    n.fillRate = s.adNetworkFillRate;
    n.initLatency = s.adNetworkInitLatency;
    n.loadLatency = s.adNetworkLoadLatency;
    n.adLength = s.adNetworkAdLength;
    return n;
}

void SDKBundle::OnGameStarted(std::string_view level) {
    // object() makes an empty JSON object, where a default-built json would be null.
    OnGameStarted(level, AnalyticsProperties::object());
}

void SDKBundle::OnGameStarted(std::string_view level, const AnalyticsProperties& properties) {
    AnalyticsManager::TrackGameStarted(level, properties);
}

void SDKBundle::GameSuccess(std::string_view level) {
    GameFinished(true, level);
}
void SDKBundle::GameFailed(std::string_view level) {
    GameFinished(false, level);
}

void SDKBundle::GameFinished(bool success, std::string_view level) {
    // The caller gives no score here, so the game is reported with a score of 0.
    OnGameFinished(success, 0, level, AnalyticsProperties::object());
}

void SDKBundle::OnGameFinished(bool completed, int score, std::string_view level,
                               const AnalyticsProperties& properties) {
    AnalyticsManager::TrackGameFinished(completed, score, level, properties);
}

void SDKBundle::TrackCustomEvent(std::string_view name, const AnalyticsProperties& properties) {
    AnalyticsManager::TrackCustomEvent(name, properties, "", {});
}

void SDKBundle::TrackCustomEvent(std::string_view name, const AnalyticsValues& values) {
    // Four values pass without an error, five log one. The cast avoids comparing an unsigned size
    // with a signed limit.
    if (static_cast<int>(values.size()) > maxEventCount)
        QvLog::LogE(
            "Event Error",
            fmt::format("More than  {0} events count, please use other methods!", maxEventCount));
    AnalyticsManager::TrackCustomEvent(name, values);
}

}  // namespace game
