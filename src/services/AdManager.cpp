/*
 * Decides when ads may be shown and leaves loading and showing to AdsHandler, whose events Init
 * subscribes to. At a break point an interstitial has to pass the removed-ads flag, the interval
 * counted in Update, and the pacing, which looks at play time and the last reward. A rewarded ad's
 * call-backs are kept from the request until its outcome; after a reward a short sequence runs the
 * done call-back, then restarts the interval and the pacing.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "services/AdsHandler.h"
#include "services/AnalyticsEvents.h"
#include "services/SDKBundle.h"
#include "shell/LocalSave.h"
#include "shell/TimeMgr.h"

namespace game {

SaveKeyGroup& AdManager::Keys() {
    // A static inside the function exists from its first use, so the key below can join the group
    // whatever the order of static initialisation.
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> AdManager::REMOVE_AD_KEY{Keys(), "REMOVE_NO_KEY", SaveRule::Range(-1, 1)};
namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void AdManager::Init() {
    // A second run would subscribe the handlers again, and each event would then be handled twice.
    if (m_initialized) return;
    m_initialized = true;
    gameObject()->SetDontDestroyOnLoad(true);
    curInterTime = SDKBundle::GetInterIntervalTime();  // the cap opens on the first frame
    m_isRemoveAD = LocalSave::GetInt(REMOVE_AD_KEY.Name(), -1) == 1;
    AdsHandler& handler = AdsHandler::Instance();
    handler.OnInterCloseEvent.Add([this] { OnInterClose(); });
    handler.OnRVRewardUserEvent.Add([this] { OnRVRewardUser(); });
    handler.OnRVFailedToShowEvent.Add([this] { OnRVFailedToShow(); });
    // Closing restarts the pacing even if the ad was left without a reward.
    handler.OnRVCloseEvent.Add([this] { NoteReward(); });
    // Comes after the subscriptions so that no event raised from here on is missed.
    handler.Init();
}

void AdManager::SetIsRemoveAD(bool removed) {
    m_isRemoveAD = removed;
    LocalSave::SetInt(REMOVE_AD_KEY.Name(), removed ? 1 : -1);
}

void AdManager::RemoveAds() {
    SetIsRemoveAD(true);
    platform::Log::Info("【Remove Inter AD Success!");
}

bool AdManager::IsRewardADReady() {
    return AdsHandler::Instance().IsRewardADReady();
}

void AdManager::ShowRewardAD(std::string_view adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack) {
    // On this path neither call-back is stored or run.
    if (!IsRewardADReady()) return;
    AdName = std::string(adName);
    rewardDoneCallBack = std::move(doneCallBack);
    rewardFailedCallBack = std::move(failedCallBack);
    AnalyticsEvents::Design("ad_" + AdName + "_Reward_Showed");
    AdsHandler::Instance().ShowRewardAD();
}

bool AdManager::IsInterstitialADReady() {
    return AdsHandler::Instance().IsInterstitialADReady();
}

void AdManager::NoteReward() {
    m_sinceReward = 0.0;
}

double AdManager::InterstitialHeldFor() const {
    const TimeMgr& clock = TimeMgr::Instance();
    // With 3 minutes counted and countTime at 20, played is 200 s. A first delay of 300 s then
    // leaves 100 s; if a reward 30 s ago has to be followed by 90 s, that leaves 60 s, and the
    // larger wait, 100 s, is returned.
    const double played = clock.CountMinute() * 60.0 + static_cast<double>(clock.countTime);
    const double firstLeft = SDKBundle::GetInterFirstDelay() - played;
    // Before the first reward m_sinceReward is 1e300, which makes this far below zero, so it holds
    // nothing back.
    const double rewardLeft = SDKBundle::GetInterAfterReward() - m_sinceReward;
    return std::max({0.0, firstLeft, rewardLeft});
}

void AdManager::ShowInterstitialAD() {
    if (!m_isRemoveAD && isReadyInterTime && InterstitialHeldFor() > 0.0) {
        // The cap stays open for the next break point.
        platform::Log::Info("【Skip Inter! Held back by the pacing for " +
                            std::to_string(static_cast<int>(InterstitialHeldFor() + 0.999)) + " s");
        return;
    }
    if (!m_isRemoveAD && isReadyInterTime) {
        // If none is loaded, the cap stays open and the next break point tries again.
        if (IsInterstitialADReady()) {
            AdsHandler::Instance().ShowInterstitialAD();
            ++m_interstitialsShown;
            // The cap shuts at the show; OnInterClose resets the count once more, so the interval
            // runs from the closing.
            isReadyInterTime = false;
            curInterTime = 0.f;
        }
        return;
    }
    platform::Log::Info(std::string("【Skip Inter! IsRemoveAD_") + TrueFalse(m_isRemoveAD) +
                        ":InterTime_" + TrueFalse(isReadyInterTime));
}

void AdManager::ResetInterTime() {
    isReadyInterTime = false;
    curInterTime = 0.f;
}

bool AdManager::IsBannerADReady() {
    return AdsHandler::Instance().IsBannerLoad();
}
void AdManager::ShowBannerAD() {
    AdsHandler::Instance().ShowBanner();
}
void AdManager::HideBannerAD() {
    AdsHandler::Instance().HideBanner();
}

void AdManager::Update() {
    // Counted ahead of the early return, so the pacing goes on while the cap is open.
    m_sinceReward += platform::Time::deltaTime();
    if (m_isRemoveAD || isReadyInterTime) return;
    curInterTime += platform::Time::deltaTime();
    if (curInterTime >= SDKBundle::GetInterIntervalTime()) {
        isReadyInterTime = true;
        curInterTime = 0.f;
    }
}

void AdManager::OnInterClose() {
    ResetInterTime();
}

void AdManager::OnRVRewardUser() {
    AnalyticsEvents::Design("ad_" + AdName + "_Reward_Done");
    AdName.clear();
    OnRewardDoneCallBack();
}

void AdManager::OnRVFailedToShow() {
    AnalyticsEvents::Design("ad_" + AdName + "_Reward_Showed_Failed");
    // Taken out first: the call-back may start a new request.
    auto failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    if (failed) failed();
}

void AdManager::OnRewardDoneCallBack() {
    // The name lets OnSingletonDestroy stop the sequence without keeping a handle.
    CoDelegator::StartSequence(DelayRewardDone().Named(std::string(DELAY_REWARD_SEQUENCE)));
}

Routine AdManager::DelayRewardDone() {
    // Taken at the reward: a request started during the wait keeps its own call-back.
    auto done = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    // A count, not a flag, because a second reward may start its wait before the first has ended.
    ++m_pendingDone;
    co_await WaitForSeconds{delayRewardTime};
    --m_pendingDone;
    if (done) done();
    // Both restart after the call-back, so the interval and the hold are measured from this point
    // and not from the reward event.
    ResetInterTime();
    NoteReward();
}

void AdManager::OnSingletonDestroy() {
    // The name is shared by all instances, so one that did not run Init must not stop a sequence
    // it has not started.
    if (m_initialized) CoDelegator::StopSequence(std::string_view(DELAY_REWARD_SEQUENCE));
}

}  // namespace game
