#include "services/AdsHandler.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AnalyticsEvents.h"
#include "services/SDKBundle.h"

namespace game {
namespace {
using Action = platform::AnalyticsAdAction;
using AdType = platform::AnalyticsAdType;

void Report(Action action, AdType type, std::string_view placement) {
    AnalyticsEvents::Ad(action, type, AdsHandler::SDK_NAME, placement);
}
void Info(std::string_view text) {
    platform::Log::Info(text);
}
}  // namespace

void AdsHandler::Init() {
    if (isInitSuccess) return;
    gameObject()->SetDontDestroyOnLoad(true);
    m_networkStarted = true;
    std::weak_ptr<bool> alive = m_alive;
    platform::AdNetwork::Get().Initialize(SDKBundle::GetAdNetworkSettings(), [this, alive] {
        if (!alive.expired()) OnInitComplete();
    });
    InitUnitID(SDKBundle::GetRewardUnitID(), SDKBundle::GetInterUnitID(),
               SDKBundle::GetBannerUnitID());
    InitEvent();
    waitRequestList.clear();
    waitRequestList.emplace_back(RequestType::Inter);
    waitRequestList.emplace_back(RequestType::Reward);
    waitRequestList.emplace_back(RequestType::Banner);
    OnADInitEvent.Invoke();
    Info("【Ads Initialized】");
    isInitSuccess = true;
}

void AdsHandler::OnInitComplete() {
    Info("【Ads SDK initialization complete");
    LoadInterAD();
    LoadRewardAD();
}

void AdsHandler::InitUnitID(std::string reward, std::string inter, std::string banner) {
    rewardId = std::move(reward);
    interId = std::move(inter);
    bannerId = std::move(banner);
    rewardedAd = std::make_unique<platform::AdUnit>(platform::AdFormat::Rewarded, rewardId);
    interAd = std::make_unique<platform::AdUnit>(platform::AdFormat::Interstitial, interId);
    // Standard banner size at the bottom of the screen, created hidden and not loaded.
    bannerAD = std::make_unique<platform::AdUnit>(platform::AdFormat::Banner, bannerId);
}

void AdsHandler::InitEvent() {
    rewardedAd->OnAdLoaded.Add([this] { HandleRewardedAdLoaded(); });
    rewardedAd->OnAdFailedToLoad.Add(
        [this](const platform::AdError& e) { HandleRewardedAdFailedToLoad(e); });
    rewardedAd->OnAdOpening.Add([this] { HandleRewardedAdOpening(); });
    rewardedAd->OnAdClosed.Add([this] { HandleRewardedAdClosed(); });
    rewardedAd->OnAdFailedToShow.Add(
        [this](const platform::AdError& e) { HandleRewardedAdFailedToShow(e); });
    rewardedAd->OnUserEarnedReward.Add([this] { HandleUserEarnedReward(); });

    interAd->OnAdLoaded.Add([this] { HandleOnAdLoaded(); });
    interAd->OnAdFailedToLoad.Add(
        [this](const platform::AdError& e) { HandleOnAdFailedToLoad(e); });
    interAd->OnAdOpening.Add([this] { HandleOnAdOpened(); });
    interAd->OnAdClosed.Add([this] { HandleOnAdClosed(); });
    // Without this a failed show would leave no interstitial loaded or loading for the rest of
    // the run.
    interAd->OnAdFailedToShow.Add(
        [this](const platform::AdError& e) { HandleOnAdFailedToShow(e); });

    bannerAD->OnAdLoaded.Add([this] { HandleBannerAdLoaded(); });
    bannerAD->OnAdFailedToLoad.Add(
        [this](const platform::AdError& e) { HandleFailedToReceiveAd(e); });
    bannerAD->OnAdOpening.Add([this] { HandleBannerAdOpened(); });
    bannerAD->OnAdClosed.Add([this] { HandleBannerAdClosed(); });
}

void AdsHandler::OnSingletonDestroy() {
    if (!m_networkStarted) return;  // a duplicate that removed itself
    m_alive.reset();
    CoDelegator::StopSequence(CoLoadReward);
    CoDelegator::StopSequence(CoLoadInter);
    CoDelegator::StopSequence(CoLoadBanner);
    CoLoadReward = CoLoadInter = CoLoadBanner = {};
    rewardedAd.reset();
    interAd.reset();
    bannerAD.reset();
    platform::AdNetwork::Get().Reset();
}

void AdsHandler::Update() {
    if (!isInitSuccess) return;
    const float dt = platform::Time::deltaTime();
    for (auto& w : waitRequestList) w.Tick(dt);
}

// --- readiness and showing -------------------------------------------------------------------

bool AdsHandler::IsInterstitialADReady() const {
    return interAd && interAd->IsLoaded();
}

void AdsHandler::ShowInterstitialAD() {
    if (!interAd) return;
    if (!interAd->IsLoaded()) {
        LoadInterAD();
        return;
    }
    interAd->Show();
}

bool AdsHandler::IsRewardADReady() const {
    return rewardedAd && rewardedAd->IsLoaded();
}

void AdsHandler::ShowRewardAD() {
    if (!rewardedAd) return;
    if (!rewardedAd->IsLoaded()) {
        LoadRewardAD();
        return;
    }
    rewardedAd->Show();
}

void AdsHandler::ShowBanner() {
    if (!bannerAD) return;
    if (!m_isBannerLoad) {
        LoadBenner();
        isWaitShowBanner = true;
        return;
    }
    isWaitShowBanner = false;
    bannerAD->Show();
    Info("【bannerAD show");
    OnBannerShownEvent.Invoke();
}

void AdsHandler::HideBanner() {
    if (bannerAD) bannerAD->Hide();
    m_isBannerLoad = false;
    isWaitShowBanner = false;
}

// --- load sequences --------------------------------------------------------------------------

SequenceHandle& AdsHandler::LoadHandle(RequestType type) {
    switch (type) {
        case RequestType::Inter:
            return CoLoadInter;
        case RequestType::Reward:
            return CoLoadReward;
        case RequestType::Banner:
            return CoLoadBanner;
    }
    return CoLoadInter;
}

SequenceHandle AdsHandler::LoadHandle(RequestType type) const {
    switch (type) {
        case RequestType::Inter:
            return CoLoadInter;
        case RequestType::Reward:
            return CoLoadReward;
        case RequestType::Banner:
            return CoLoadBanner;
    }
    return CoLoadInter;
}

bool AdsHandler::IsLoading(RequestType type) const {
    const SequenceHandle h = LoadHandle(type);
    return h && CoDelegator::HasInstance() && CoDelegator::Instance().IsRunning(h);
}

void AdsHandler::StartLoad(RequestType type) {
    if (!isInitSuccess || IsLoading(type)) return;
    SequenceHandle h = CoDelegator::StartSequence(Co_Delay_Load(type));
    // A sequence that issued its request in its first step has already ended.
    LoadHandle(type) = CoDelegator::Instance().IsRunning(h) ? h : SequenceHandle{};
}

void AdsHandler::LoadInterAD() {
    StartLoad(RequestType::Inter);
}
void AdsHandler::LoadRewardAD() {
    StartLoad(RequestType::Reward);
}
void AdsHandler::LoadBenner() {
    StartLoad(RequestType::Banner);
}

Sequence AdsHandler::Co_Delay_Load(RequestType type) {
    while (!IsReadyRequest(type)) co_await NextFrame{};
    LoadKind(type);
}

void AdsHandler::LoadKind(RequestType type) {
    const platform::AdRequest request;
    switch (type) {
        case RequestType::Inter:
            interAd->LoadAd(request);
            Report(Action::Request, AdType::Interstitial, "ad_Total_Interstitial_Request");
            AddRequestDelayTime(type);
            CoLoadInter = {};
            Info("【RequestInterAD");
            return;
        case RequestType::Reward:
            rewardedAd->LoadAd(request);
            Report(Action::Request, AdType::RewardedVideo, "ad_Total_Reward_Request");
            AddRequestDelayTime(type);
            CoLoadReward = {};
            Info("【RequestRewardAD】");
            return;
        case RequestType::Banner:
            m_isBannerLoad = false;
            bannerAD->LoadAd(request);
            Report(Action::Request, AdType::Banner, "ad_Total_Banner_Request");
            AddRequestDelayTime(type);
            CoLoadBanner = {};
            Info("【RequestBannerAD");
            return;
    }
}

// --- pacing ----------------------------------------------------------------------------------

bool AdsHandler::IsReadyRequest(RequestType type) const {
    bool ready = false;
    for (const auto& w : waitRequestList)
        if (w.CurType() == type) ready = w.IsReadyRequest();
    return ready;
}

void AdsHandler::AddRequestDelayTime(RequestType type) {
    for (auto& w : waitRequestList)
        if (w.CurType() == type) w.AddDelayTime();
}

void AdsHandler::AddRequestFailTime(RequestType type) {
    for (auto& w : waitRequestList)
        if (w.CurType() == type) w.AddFailTime();
}

void AdsHandler::RemoveRequestFailTime(RequestType type) {
    for (auto& w : waitRequestList)
        if (w.CurType() == type) w.RemoveFailTime();
}

const WaitRequest* AdsHandler::GetWaitRequest(RequestType type) const {
    const WaitRequest* found = nullptr;
    for (const auto& w : waitRequestList)
        if (w.CurType() == type) found = &w;
    return found;
}

// --- rewarded events -------------------------------------------------------------------------

void AdsHandler::HandleRewardedAdLoaded() {
    Info("【HandleRewardedAdLoaded event received");
    Report(Action::Loaded, AdType::RewardedVideo, "ad_Total_Reward_Loaded");
    RemoveRequestFailTime(RequestType::Reward);
    OnRVLoadSucceedEvent.Invoke();
}

void AdsHandler::HandleRewardedAdFailedToLoad(const platform::AdError& error) {
    Info("【HandleRewardedAdFailedToLoad event received with message: " + error.message);
    OnRVLoadFailedEvent.Invoke();
    // The back-off goes on before the retry starts, so the retry always waits for it.
    AddRequestFailTime(RequestType::Reward);
    LoadRewardAD();
}

void AdsHandler::HandleRewardedAdOpening() {
    Info("【HandleRewardedAdOpening event received");
    Report(Action::Show, AdType::RewardedVideo, "ad_Total_Reward_Showed");
    OnRVShownEvent.Invoke();
}

void AdsHandler::HandleUserEarnedReward() {
    Info("【HandleUserEarnedReward event received");
    Report(Action::RewardReceived, AdType::RewardedVideo, "ad_Total_Reward_Displayed");
    OnRVRewardUserEvent.Invoke();
}

void AdsHandler::HandleRewardedAdFailedToShow(const platform::AdError& error) {
    Info("【HandleRewardedAdFailedToShow event received with message: " + error.message);
    Report(Action::FailedShow, AdType::RewardedVideo, error.message);
    OnRVFailedToShowEvent.Invoke();
    LoadRewardAD();
}

void AdsHandler::HandleRewardedAdClosed() {
    Info("【HandleRewardedAdClosed event received");
    Report(Action::Undefined, AdType::RewardedVideo, "ad_Total_Reward_Closed");
    OnRVCloseEvent.Invoke();
    LoadRewardAD();
}

// --- interstitial events ---------------------------------------------------------------------

void AdsHandler::HandleOnAdLoaded() {
    Info("【HandleOnAdLoaded event received");
    Report(Action::Loaded, AdType::Interstitial, "ad_Total_Interstitial_Loaded");
    OnInterLoadSucceedEvent.Invoke();
    RemoveRequestFailTime(RequestType::Inter);
}

void AdsHandler::HandleOnAdFailedToLoad(const platform::AdError& error) {
    Info("【HandleOnAdFailedToLoad event received with message: " + error.message);
    OnInterLoadFailEvent.Invoke();
    AddRequestFailTime(RequestType::Inter);
    LoadInterAD();
}

void AdsHandler::HandleOnAdOpened() {
    Info("【HandleOnAdOpened event received");
    Report(Action::Show, AdType::Interstitial, "ad_Total_Interstitial_Showed");
    OnInterShownEvent.Invoke();
}

void AdsHandler::HandleOnAdClosed() {
    Info("【HandleAdClosed event received");
    Report(Action::Undefined, AdType::Interstitial, "ad_Total_Interstitial_Closed");
    OnInterCloseEvent.Invoke();
    LoadInterAD();
}

void AdsHandler::HandleOnAdFailedToShow(const platform::AdError& error) {
    Info("【HandleOnAdFailedToShow event received with message: " + error.message);
    Report(Action::FailedShow, AdType::Interstitial, error.message);
    LoadInterAD();
}

// --- banner events ---------------------------------------------------------------------------

void AdsHandler::HandleBannerAdLoaded() {
    Info("【HandleBannerAdLoaded event received");
    Report(Action::Loaded, AdType::Banner, "ad_Total_Banner_Loaded");
    m_isBannerLoad = true;
    if (isWaitShowBanner) ShowBanner();
    OnBannerLoadSucceedEvent.Invoke();
}

void AdsHandler::HandleFailedToReceiveAd(const platform::AdError& error) {
    Info("【HandleFailedToReceiveAd event received with message: " + error.message);
    OnBannerLoadFailEvent.Invoke();
    AddRequestFailTime(RequestType::Banner);
    LoadBenner();
}

void AdsHandler::HandleBannerAdOpened() {
    Info("【HandleBannerAdOpened event received");
    Report(Action::Clicked, AdType::Banner, "ad_Total_Banner_User_Clicked");
    OnBannerClickEvent.Invoke();
}

void AdsHandler::HandleBannerAdClosed() {
    Info("【HandleAdClosed event received");
    Report(Action::Undefined, AdType::Banner, "ad_Total_Banner_Closed");
    m_isBannerLoad = false;
    OnBannerCloseEvent.Invoke();
    LoadBenner();
}

}  // namespace game
