#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/CoDelegator.h"
#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

// The game-facing facade of the advertisement layer: the interstitial frequency cap, the
// removed-ads flag and the rewarded-ad contract (placement, done and failed call-backs).
// Everything runs on the main thread.
class AdManager : public SingletonComponent<AdManager> {
public:
    static constexpr std::string_view ClassName = "AdManager";
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> REMOVE_AD_KEY;
    // Scaled seconds between the reward event and the done call-back.
    static constexpr float delayRewardTime = 0.1f;
    static constexpr std::string_view DELAY_REWARD_SEQUENCE = "AdManager.DelayRewardDone";

    // Time counted towards the next interstitial.
    float curInterTime = 0.f;
    // The interval has elapsed: the next break point may show an interstitial.
    bool isReadyInterTime = false;
    // Placement of the rewarded ad in progress; empty for none.
    std::string AdName;
    std::function<void()> rewardDoneCallBack;
    std::function<void()> rewardFailedCallBack;

    // Started by the publisher bundle when ads are enabled. Runs once.
    void Init();
    bool initialized() const { return m_initialized; }

    bool IsRemoveAD() const { return m_isRemoveAD; }
    // Stores REMOVE_AD_KEY: 1 for removed, -1 for not.
    void SetIsRemoveAD(bool removed);
    // The hook for a purchase that removes interstitials.
    void RemoveAds();

    bool IsRewardADReady();
    // Shows the rewarded ad under the placement; `done` runs 0.1 s after the reward is earned.
    // Does nothing when no rewarded ad is ready (callers ask IsRewardADReady first).
    void ShowRewardAD(std::string_view adName, std::function<void()> doneCallBack,
                      std::function<void()> failedCallBack);

    bool IsInterstitialADReady();
    // Called at every break point; shows an interstitial when the cap allows, the pacing does
    // not hold it back (InterstitialHeldFor) and one is loaded.
    void ShowInterstitialAD();
    void ResetInterTime();
    // A reward was paid or a rewarded ad ended: the pacing holds interstitials back for the
    // publisher settings' interstitialAfterReward seconds.
    void NoteReward();
    // Seconds until the pacing lets an interstitial through: a new save first plays
    // interstitialFirstDelay seconds (minutes counted by the play clock), and none comes within
    // interstitialAfterReward seconds of a reward. 0 when nothing holds it back.
    double InterstitialHeldFor() const;
    // Interstitials shown by the break points this run.
    int interstitialsShown() const { return m_interstitialsShown; }

    bool IsBannerADReady();
    void ShowBannerAD();
    void HideBannerAD();

    // True while the done call-back waits for its delay.
    bool IsRewardDonePending() const { return m_pendingDone > 0; }

    void Update() override;

private:
    void OnSingletonDestroy() override;
    void OnInterClose();
    void OnRVRewardUser();
    void OnRVFailedToShow();
    void OnRewardDoneCallBack();
    Routine DelayRewardDone();

    double m_sinceReward = 1e300;  // game seconds since the last reward or rewarded ad
    bool m_isRemoveAD = false;
    bool m_initialized = false;
    int m_pendingDone = 0;
    int m_interstitialsShown = 0;
};

}  // namespace game
