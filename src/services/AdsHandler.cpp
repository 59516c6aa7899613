/*
 * Owns one ad unit for each kind and takes them through a shared cycle: wait for the request
 * delay, load, show, and load again after a close or a failure. StartLoad begins a sequence that
 * polls the kind's WaitRequest, and LoadKind then sends the request. Unit events come back through
 * common handlers, which look up texts and public events by RequestType. Interstitial and rewarded
 * ads start loading when the network reports that it is ready; a banner waits until it is asked
 * for.
 */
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

// What each kind of ad logs and reports; the placements are analytics names and keep their
// spelling.
struct KindTexts {
    // The analytics kind, which is a different type from RequestType; TextsOf links the two.
    AdType type;
    std::string_view request, loaded, opened, closed;  // placements
    // Varies by kind because an opened banner is reported as a click, while the other two report a
    // show.
    Action openedAction;
    // The two failure texts are prefixes: the handlers append the error's message.
    std::string_view requestLog, loadedLog, failedToLoadLog, openedLog, closedLog,
        failedToShowLog;
};

// Values are matched to fields by position, and most fields are string views, so two texts in the
// wrong order would still compile.
constexpr KindTexts kInterTexts{AdType::Interstitial,
                                "ad_Total_Interstitial_Request",
                                "ad_Total_Interstitial_Loaded",
                                "ad_Total_Interstitial_Showed",
                                "ad_Total_Interstitial_Closed",
                                Action::Show,
                                "【RequestInterAD",
                                "【HandleOnAdLoaded event received",
                                "【HandleOnAdFailedToLoad event received with message: ",
                                "【HandleOnAdOpened event received",
                                "【HandleAdClosed event received",
                                "【HandleOnAdFailedToShow event received with message: "};
constexpr KindTexts kRewardTexts{AdType::RewardedVideo,
                                 "ad_Total_Reward_Request",
                                 "ad_Total_Reward_Loaded",
                                 "ad_Total_Reward_Showed",
                                 "ad_Total_Reward_Closed",
                                 Action::Show,
                                 "【RequestRewardAD】",
                                 "【HandleRewardedAdLoaded event received",
                                 "【HandleRewardedAdFailedToLoad event received with message: ",
                                 "【HandleRewardedAdOpening event received",
                                 "【HandleRewardedAdClosed event received",
                                 "【HandleRewardedAdFailedToShow event received with message: "};
// The last text is empty because InitEvent does not subscribe banners to failed shows, so it is
// not logged.
constexpr KindTexts kBannerTexts{AdType::Banner,
                                 "ad_Total_Banner_Request",
                                 "ad_Total_Banner_Loaded",
                                 "ad_Total_Banner_User_Clicked",
                                 "ad_Total_Banner_Closed",
                                 Action::Clicked,
                                 "【RequestBannerAD",
                                 "【HandleBannerAdLoaded event received",
                                 "【HandleFailedToReceiveAd event received with message: ",
                                 "【HandleBannerAdOpened event received",
                                 "【HandleAdClosed event received",
                                 ""};

const KindTexts& TextsOf(RequestType type) {
    switch (type) {
        case RequestType::Inter:
            return kInterTexts;
        case RequestType::Reward:
            return kRewardTexts;
        case RequestType::Banner:
            return kBannerTexts;
    }
    // Reached only by a value outside the enum, which is treated as an interstitial; the other
    // lookups by kind do the same.
    return kInterTexts;
}
}  // namespace

void AdsHandler::Init() {
    if (isInitSuccess) return;
    gameObject()->SetDontDestroyOnLoad(true);
    m_networkStarted = true;
    // The completion call-back holds a plain this. If it arrives after teardown, the expired token
    // stops it before the object is touched.
    std::weak_ptr<bool> alive = m_alive;
    platform::AdNetwork::Get().Initialize(SDKBundle::GetAdNetworkSettings(), [this, alive] {
        if (!alive.expired()) OnInitComplete();
    });
    // The units have to exist before InitEvent, which subscribes to them through UnitOf without a
    // null check.
    InitUnitID(SDKBundle::GetRewardUnitID(), SDKBundle::GetInterUnitID(),
               SDKBundle::GetBannerUnitID());
    InitEvent();
    // One pacing entry for each kind. A kind without an entry would not become ready, and its load
    // sequence would go on polling.
    waitRequestList.clear();
    waitRequestList.emplace_back(RequestType::Inter);
    waitRequestList.emplace_back(RequestType::Reward);
    waitRequestList.emplace_back(RequestType::Banner);
    OnADInitEvent.Invoke();
    Info("【Ads Initialized】");
    // Opens the gate for Update and StartLoad, which do nothing before it. OnInitComplete
    // therefore starts its loads only if it runs after this point.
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
    // Built from the members, since the parameters have been moved from.
    rewardedAd = std::make_unique<platform::AdUnit>(platform::AdFormat::Rewarded, rewardId);
    interAd = std::make_unique<platform::AdUnit>(platform::AdFormat::Interstitial, interId);
    // Standard banner size at the bottom of the screen, created hidden and not loaded.
    bannerAD = std::make_unique<platform::AdUnit>(platform::AdFormat::Banner, bannerId);
}

void AdsHandler::InitEvent() {
    for (RequestType type : {RequestType::Reward, RequestType::Inter, RequestType::Banner}) {
        platform::AdUnit* unit = UnitOf(type);
        // The kind is captured by value, so the handler keeps its own copy after the loop has
        // moved on.
        unit->OnAdLoaded.Add([this, type] { HandleLoaded(type); });
        unit->OnAdFailedToLoad.Add(
            [this, type](const platform::AdError& e) { HandleFailedToLoad(type, e); });
        unit->OnAdOpening.Add([this, type] { HandleOpened(type); });
        unit->OnAdClosed.Add([this, type] { HandleClosed(type); });
        // Without this a failed show would leave no interstitial loaded or loading for the
        // rest of the run. A banner is only ever shown or hidden.
        if (type != RequestType::Banner)
            unit->OnAdFailedToShow.Add(
                [this, type](const platform::AdError& e) { HandleFailedToShow(type, e); });
    }
    // Only the rewarded unit has this event to handle, so it stays outside the loop.
    rewardedAd->OnUserEarnedReward.Add([this] { HandleUserEarnedReward(); });
}

void AdsHandler::OnSingletonDestroy() {
    if (!m_networkStarted) return;  // a duplicate that removed itself
    // Goes first, so that a network completion arriving from here on is ignored.
    m_alive.reset();
    // The sequences are stopped before the units go, because LoadKind uses its unit without a null
    // check.
    CoDelegator::StopSequence(CoLoadReward);
    CoDelegator::StopSequence(CoLoadInter);
    CoDelegator::StopSequence(CoLoadBanner);
    CoLoadReward = CoLoadInter = CoLoadBanner = {};
    rewardedAd.reset();
    interAd.reset();
    bannerAD.reset();
    // The network is reset last, when the units that belong to it are gone.
    platform::AdNetwork::Get().Reset();
}

void AdsHandler::Update() {
    if (!isInitSuccess) return;
    const float dt = platform::Time::deltaTime();
    // Passes frame time to the request delays that the load sequences are waiting on.
    for (auto& w : waitRequestList) w.Tick(dt);
}

// --- readiness and showing -------------------------------------------------------------------

bool AdsHandler::IsInterstitialADReady() const {
    // Also false before Init and after teardown, when there is no unit.
    return interAd && interAd->IsLoaded();
}

void AdsHandler::ShowInterstitialAD() {
    if (!interAd) return;
    if (!interAd->IsLoaded()) {
        // Only prepares a later show: when this load finishes, HandleLoaded does not show the ad.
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

// Unlike the other kinds, a banner that is not loaded is remembered as wanted. HandleLoaded then
// calls this method again, and that second call reaches Show.
void AdsHandler::ShowBanner() {
    if (!bannerAD) return;
    if (!m_isBannerLoad) {
        LoadBanner();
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
    // Clearing the flag makes the next ShowBanner load afresh. Dropping the wait as well keeps a
    // load still under way from bringing the hidden banner back.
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
    // Reuses the switch of the other overload. The handle is returned by value, so a const caller
    // cannot change the stored one.
    return const_cast<AdsHandler*>(this)->LoadHandle(type);
}

platform::AdUnit* AdsHandler::UnitOf(RequestType type) const {
    switch (type) {
        case RequestType::Inter:
            return interAd.get();
        case RequestType::Reward:
            return rewardedAd.get();
        case RequestType::Banner:
            return bannerAD.get();
    }
    return interAd.get();
}

// Returns pointers to the member events, so invoking through them reaches the real subscribers.
// For a banner the opened slot is the click event and the failed-show slot is null, which callers
// have to check.
AdsHandler::KindEvents AdsHandler::EventsOf(RequestType type) {
    switch (type) {
        case RequestType::Inter:
            return {&OnInterLoadSucceedEvent, &OnInterLoadFailEvent, &OnInterShownEvent,
                    &OnInterCloseEvent, &OnInterFailedToShowEvent};
        case RequestType::Reward:
            return {&OnRVLoadSucceedEvent, &OnRVLoadFailedEvent, &OnRVShownEvent,
                    &OnRVCloseEvent, &OnRVFailedToShowEvent};
        case RequestType::Banner:
            return {&OnBannerLoadSucceedEvent, &OnBannerLoadFailEvent, &OnBannerClickEvent,
                    &OnBannerCloseEvent, nullptr};
    }
    return EventsOf(RequestType::Inter);
}

bool AdsHandler::IsLoading(RequestType type) const {
    const SequenceHandle h = LoadHandle(type);
    // A stored handle alone proves nothing, since its sequence may have ended. HasInstance is
    // asked first, so Instance is not called when there is no delegator.
    return h && CoDelegator::HasInstance() && CoDelegator::Instance().IsRunning(h);
}

// Lets one sequence per kind wait at a time. This covers the wait only: LoadKind clears the handle
// as it sends the request, so a call made while the ad is still loading starts a new sequence,
// which is held by the request delay.
void AdsHandler::StartLoad(RequestType type) {
    if (!isInitSuccess || IsLoading(type)) return;
    // LoadKind clears the stored handle itself, so writing h back unchecked could leave a finished
    // sequence there.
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
void AdsHandler::LoadBanner() {
    StartLoad(RequestType::Banner);
}

// Checks once a frame, and sends the request without any wait if the kind is ready at the first
// check.
Routine AdsHandler::Co_Delay_Load(RequestType type) {
    while (!IsReadyRequest(type)) co_await NextFrame{};
    LoadKind(type);
}

void AdsHandler::LoadKind(RequestType type) {
    const KindTexts& t = TextsOf(type);
    // The banner stops counting as loaded until HandleLoaded reports the new one.
    if (type == RequestType::Banner) m_isBannerLoad = false;
    UnitOf(type)->LoadAd(platform::AdRequest{});
    Report(Action::Request, t.type, t.request);
    // Charged after a request has gone out, so it delays the next request of this kind and not the
    // current one.
    AddRequestDelayTime(type);
    // The sequence is about to end; an empty handle lets the next StartLoad for this kind through.
    LoadHandle(type) = {};
    Info(t.requestLog);
}

// --- pacing ----------------------------------------------------------------------------------

bool AdsHandler::IsReadyRequest(RequestType type) const {
    // Stays false if the kind has no entry; with several, the last one would decide.
    bool ready = false;
    for (const auto& w : waitRequestList)
        if (w.CurType() == type) ready = w.IsReadyRequest();
    return ready;
}

void AdsHandler::AddRequestDelayTime(RequestType type) {
    for (auto& w : waitRequestList)
        if (w.CurType() == type) w.AddDelayTime();
}

// Called for a failed load. For interstitial and rewarded ads, HandleLoaded takes the back-off
// away again through RemoveRequestFailTime.
void AdsHandler::AddRequestFailTime(RequestType type) {
    for (auto& w : waitRequestList)
        if (w.CurType() == type) w.AddFailTime();
}

void AdsHandler::RemoveRequestFailTime(RequestType type) {
    for (auto& w : waitRequestList)
        if (w.CurType() == type) w.RemoveFailTime();
}

// Null if the kind has no entry. The pointer leads into waitRequestList, so it must not be kept
// across a change to that list.
const WaitRequest* AdsHandler::GetWaitRequest(RequestType type) const {
    const WaitRequest* found = nullptr;
    for (const auto& w : waitRequestList)
        if (w.CurType() == type) found = &w;
    return found;
}

// --- SDK events, one handler a kind of event --------------------------------------------------

void AdsHandler::HandleLoaded(RequestType type) {
    const KindTexts& t = TextsOf(type);
    Info(t.loadedLog);
    Report(Action::Loaded, t.type, t.loaded);
    if (type == RequestType::Banner) {
        // A banner's back-off is never cleared.
        m_isBannerLoad = true;
        // The flag has to be set before this call; otherwise ShowBanner would start another load
        // and go on waiting.
        if (isWaitShowBanner) ShowBanner();
    } else {
        RemoveRequestFailTime(type);
    }
    // Comes last, so subscribers find the banner flag and the back-off already updated.
    EventsOf(type).loaded->Invoke();
}

void AdsHandler::HandleFailedToLoad(RequestType type, const platform::AdError& error) {
    Info(std::string(TextsOf(type).failedToLoadLog) + error.message);
    EventsOf(type).loadFailed->Invoke();
    // The back-off goes on before the retry starts, so the retry always waits for it.
    AddRequestFailTime(type);
    // There is no limit on retries: a load that fails again comes back here, and only the pacing
    // spaces the attempts.
    StartLoad(type);
}

void AdsHandler::HandleOpened(RequestType type) {
    const KindTexts& t = TextsOf(type);
    Info(t.openedLog);
    Report(t.openedAction, t.type, t.opened);
    EventsOf(type).opened->Invoke();
}

void AdsHandler::HandleClosed(RequestType type) {
    const KindTexts& t = TextsOf(type);
    Info(t.closedLog);
    // Closing is sent with the Undefined action, so the placement name is what identifies it in
    // the analytics.
    Report(Action::Undefined, t.type, t.closed);
    if (type == RequestType::Banner) m_isBannerLoad = false;
    EventsOf(type).closed->Invoke();
    // Prepares the next ad after subscribers have heard of the closing. This applies to banners as
    // well.
    StartLoad(type);
}

void AdsHandler::HandleFailedToShow(RequestType type, const platform::AdError& error) {
    const KindTexts& t = TextsOf(type);
    Info(std::string(t.failedToShowLog) + error.message);
    // The error message takes the place of the placement name here, so the report carries the
    // reason for the failure.
    Report(Action::FailedShow, t.type, error.message);
    // Null for a banner. For a rewarded ad, AdManager runs the caller's failed call-back inside
    // this call, before the reload starts.
    if (platform::Event<>* failed = EventsOf(type).failedToShow) failed->Invoke();
    StartLoad(type);
}

void AdsHandler::HandleUserEarnedReward() {
    Info("【HandleUserEarnedReward event received");
    Report(Action::RewardReceived, AdType::RewardedVideo, "ad_Total_Reward_Displayed");
    // This leads to AdManager's delayed done call-back. No load is started here, because
    // HandleClosed does that when the ad closes.
    OnRVRewardUserEvent.Invoke();
}

}  // namespace game
