#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdUnit.h"
#include "services/WaitRequest.h"
#include "shell/CoDelegator.h"
#include "shell/Singleton.h"

namespace game {

// The SDK-facing half of the advertisement layer: owns the rewarded, interstitial and banner ad
// objects, paces their load requests, relays the SDK's events as its own and reports every ad
// event to analytics. Called by AdManager only.
class AdsHandler : public SingletonComponent<AdsHandler> {
public:
    static constexpr std::string_view ClassName = "AdsHandler";
    // The network field of every ad analytics event.
    static constexpr std::string_view SDK_NAME = platform::AdNetwork::kName;

    std::string rewardId;
    std::string interId;
    std::string bannerId;

    platform::Event<> OnADInitEvent;
    platform::Event<> OnInterLoadFailEvent;
    platform::Event<> OnInterLoadSucceedEvent;
    platform::Event<> OnInterShownEvent;
    platform::Event<> OnInterSucceedShownEvent;  // never raised
    platform::Event<> OnInterFailedToShowEvent;
    platform::Event<> OnInterCloseEvent;
    platform::Event<> OnRVLoadSucceedEvent;
    platform::Event<> OnRVLoadFailedEvent;
    platform::Event<> OnRVShownEvent;
    platform::Event<> OnRVCloseEvent;
    platform::Event<> OnRVRewardUserEvent;
    platform::Event<> OnRVFailedToShowEvent;
    platform::Event<> OnBannerLoadSucceedEvent;
    platform::Event<> OnBannerLoadFailEvent;
    platform::Event<> OnBannerClickEvent;
    platform::Event<> OnBannerShownEvent;
    platform::Event<> OnBannerCloseEvent;

    bool IsBannerLoad() const { return m_isBannerLoad; }
    bool isInitSuccess = false;
    bool isWaitShowBanner = false;
    std::vector<WaitRequest> waitRequestList;

    SequenceHandle CoLoadReward;
    SequenceHandle CoLoadInter;
    SequenceHandle CoLoadBanner;

    std::unique_ptr<platform::AdUnit> rewardedAd;
    std::unique_ptr<platform::AdUnit> interAd;
    std::unique_ptr<platform::AdUnit> bannerAD;

    void Init();
    void InitUnitID(std::string reward, std::string inter, std::string banner);
    void InitEvent();

    bool IsInterstitialADReady() const;
    void ShowInterstitialAD();
    bool IsRewardADReady() const;
    void ShowRewardAD();
    void ShowBanner();
    void HideBanner();

    // Start the kind's load sequence unless one is running.
    void LoadInterAD();
    void LoadRewardAD();
    void LoadBanner();
    bool IsLoading(RequestType type) const;

    bool IsReadyRequest(RequestType type) const;
    void AddRequestDelayTime(RequestType type);
    void AddRequestFailTime(RequestType type);
    void RemoveRequestFailTime(RequestType type);
    const WaitRequest* GetWaitRequest(RequestType type) const;

    void Update() override;

private:
    void OnSingletonDestroy() override;
    void OnInitComplete();
    SequenceHandle& LoadHandle(RequestType type);
    SequenceHandle LoadHandle(RequestType type) const;
    void StartLoad(RequestType type);
    Routine Co_Delay_Load(RequestType type);
    void LoadKind(RequestType type);

    // The kind's own events, raised by the handlers below (a banner has no failed-to-show).
    struct KindEvents {
        platform::Event<>* loaded;
        platform::Event<>* loadFailed;
        platform::Event<>* opened;
        platform::Event<>* closed;
        platform::Event<>* failedToShow;
    };
    KindEvents EventsOf(RequestType type);
    platform::AdUnit* UnitOf(RequestType type) const;

    void HandleLoaded(RequestType type);
    void HandleFailedToLoad(RequestType type, const platform::AdError& error);
    void HandleOpened(RequestType type);
    void HandleClosed(RequestType type);
    void HandleFailedToShow(RequestType type, const platform::AdError& error);
    void HandleUserEarnedReward();

    bool m_isBannerLoad = false;
    bool m_networkStarted = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace game
