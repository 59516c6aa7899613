/*
 * Collects what the running game shows of itself into one JSON object by asking its singletons.
 * BuildStateDump starts the object with clocks, states and windows, lets the economy and
 * progression sections write into it once start-up is done, then adds settings, ads and analytics.
 * The ads section answers even when its managers do not exist yet, falling back to false, 0 or
 * null.
 */
#include "app/StateDump.h"

#include <algorithm>

#include "app/GameHost.h"
#include "app/UiDump.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/AdManager.h"
#include "services/AdsHandler.h"
#include "services/AnalyticsServiceWrapper.h"
#include "services/QvSDKBundleBehaviour.h"
#include "services/SDKBundle.h"
#include "shell/BattleMgr.h"
#include "shell/GameStateMgr.h"
#include "shell/Launch.h"
#include "shell/SettingsMgr.h"
#include "ui/WindowMgr.h"

namespace game {

nlohmann::json BuildAdsDump() {
    nlohmann::json j;
    // Both pointers stay null while their singleton does not exist, and every use below tests them
    // first, so the section has the same keys before and after start-up.
    const AdManager* ads = AdManager::HasInstance() ? &AdManager::Instance() : nullptr;
    const AdsHandler* handler = AdsHandler::HasInstance() ? &AdsHandler::Instance() : nullptr;
    j["initialized"] = ads && ads->initialized();
    j["removed"] = ads && ads->IsRemoveAD();
    // Removed ads read as a closed cap even if the manager's own flag is up. In the countdown that
    // follows, an interval of 30 with curInterTime at 12 gives 18, a counter past 30 is held at 0
    // by the max, and without a manager the whole interval is shown.
    j["capOpen"] = ads && !ads->IsRemoveAD() && ads->isReadyInterTime;
    // Seconds of game time until the cap opens; 0 while open, null while ads are removed.
    if (ads && ads->IsRemoveAD())
        j["timeToNextInterstitial"] = nullptr;
    else if (ads && ads->isReadyInterTime)
        j["timeToNextInterstitial"] = 0.0;
    else
        j["timeToNextInterstitial"] =
            std::max(0.0, static_cast<double>(SDKBundle::GetInterIntervalTime()) -
                              (ads ? ads->curInterTime : 0.f));
    // Seconds the pacing still holds interstitials back (a new save, a reward just paid).
    j["interstitialHeldFor"] = ads ? ads->InterstitialHeldFor() : 0.0;
    nlohmann::json loaded = nlohmann::json::array();
    if (handler && handler->IsInterstitialADReady()) loaded.push_back("Inter");
    if (handler && handler->IsRewardADReady()) loaded.push_back("Reward");
    if (handler && handler->IsBannerLoad()) loaded.push_back("Banner");
    j["loaded"] = loaded;
    const platform::AdUnit* showing = platform::AdNetwork::Get().showing();
    j["showing"] = showing ? nlohmann::json(platform::AdFormatName(showing->format()))
                           : nlohmann::json(nullptr);
    j["rewardPlacement"] =
        ads && !ads->AdName.empty() ? nlohmann::json(ads->AdName) : nlohmann::json(nullptr);
    j["rewardDonePending"] = ads && ads->IsRewardDonePending();
    nlohmann::json requests = nlohmann::json::object();
    // Walking the enum gives each request type an entry even with no handler, when it reads 0, 0
    // and false. A wait that has run below zero is shown as 0.
    for (const auto& entry : EnumEntriesOf(RequestType{})) {
        const WaitRequest* w = handler ? handler->GetWaitRequest(entry.value) : nullptr;
        requests[std::string(entry.name)] = {
            {"waitTime", w ? std::max(0.f, w->waitTime) : 0.f},
            {"failures", w ? w->RequestCount : 0},
            {"loading", handler && handler->IsLoading(entry.value)}};
    }
    j["requests"] = requests;
    j["network"] = {{"initialized", platform::AdNetwork::Get().isInitialized()},
                    {"fillRate", platform::AdNetwork::Get().settings().fillRate}};
    return j;
}

nlohmann::json BuildAnalyticsDump() {
    const auto& service = platform::AnalyticsService::Get();
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    return {{"initialized", AnalyticsServiceWrapper::IsInitialized()},
            {"disabled", AnalyticsServiceWrapper::IsDisabled()},
            {"queued", AnalyticsServiceWrapper::QueuedCount()},
            {"unwritten", service.bufferedCount()},
            {"written", service.writtenCount()},
            {"file", service.filePath()}};
}

nlohmann::json BuildStateDump(GameHost& /*host*/) {
    nlohmann::json j;
    j["frame"] = platform::Time::frameCount();
    j["gameTime"] = platform::Time::time();
    j["wallClock"] = platform::WallClock::Now();
    j["gameState"] = EnumName(GameStateMgr::Instance().curState);
    j["battleState"] = EnumName(BattleMgr::Instance().state);
    j["openWindows"] = WindowMgr::Instance().openList();
    j["windows"] = BuildWindowsDump();
    // Model state exists once start-up has run the managers' Init.
    if (Launch::HasInstance() && Launch::Instance().started()) {
        // Until start-up is done these keys are absent rather than zero, so a reader has to allow
        // for a shorter dump.
        AddEconomyDump(j);
        AddProgressionDump(j);
    }
    const auto& settings = SettingsMgr::Instance();
    j["settings"] = {{"music", settings.OpenMusic()}, {"vibrate", settings.OpenVirate()},
                     {"batterySaver", settings.BatterySaver()},
                     {"notation", SettingsMgr::NotationName(settings.Notation())}};
    j["ads"] = BuildAdsDump();
    j["analytics"] = BuildAnalyticsDump();
    // The key is left out when there is no bundle or no text object; SavedPart can still erase it,
    // since erasing an absent key does nothing.
    if (const QvSDKBundleBehaviour* bundle = QvSDKBundleBehaviour::instance();
        bundle && bundle->OnGUI())
        j["fpsText"] = bundle->OnGUI()->text;
    return j;
}

}  // namespace game
