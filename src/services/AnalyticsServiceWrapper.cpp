/*
 * Stands between the game and the platform's analytics service, holding events back until the
 * service has started. Each Track method packs its arguments into an event struct, and the private
 * Track then sends it, queues it or drops it. The shared WrapperState is in one of three
 * conditions: waiting, initialized or disabled. Initialize moves it out of waiting once, either by
 * starting the service and emptying the queue in order or, without consent, by discarding the
 * queue.
 */
#include "services/AnalyticsServiceWrapper.h"

#include "platform/scene/Scene.h"
#include "platform/sdk/AnalyticsServiceComponent.h"
#include "services/QvLog.h"
#include "shell/Singleton.h"

namespace game {
namespace {
// The two flags are never both true: Initialize sets one of them and returns at once on later
// calls. While both are false, events collect in QueuedEvents.
struct WrapperState : Singleton<WrapperState> {
    bool _isInitialized = false;
    bool _isDisabled = false;
    std::deque<PendingEvent> QueuedEvents;
    // The service belongs to this session; a reset session starts a new one.
    ~WrapperState() {
        if (_isInitialized) platform::AnalyticsService::Get().Reset();
    }
};
WrapperState& State() {
    return WrapperState::Instance();
}

std::string Describe(const PendingEvent& e) {
    // PendingEvent is a variant, so the generic lambda picks the right struct's Describe at
    // compile time; a new event type needs both Describe and Track.
    return std::visit([](const auto& x) { return x.Describe(); }, e);
}

// The service's scene object: an existing one is adopted and renamed, else one is created.
void EnsureServiceObject() {
    platform::Scene* scene = platform::Scene::Active();
    // Without an active scene no object is made, and Initialize carries on regardless.
    if (!scene) return;
    const std::string name(platform::AnalyticsService::kObjectName);
    platform::SceneObject* obj = nullptr;
    if (auto* existing = scene->FindObjectOfType<platform::AnalyticsServiceComponent>()) {
        obj = existing->gameObject();
        obj->SetName(name);
    } else {
        obj = scene->CreateObject(name);
        obj->AddComponent<platform::AnalyticsServiceComponent>();
    }
    // Applies to both branches, so an adopted object that was inactive is switched on as well.
    obj->SetActive(true);
}
}  // namespace

void ProgressEvent::Track() const {
    platform::AnalyticsService::Get().NewProgressionEvent(status, progress, score);
}
std::string ProgressEvent::Describe() const {
    return std::string("progression ") + platform::ProgressionStatusName(status) + " " + progress;
}

void DesignEvent::Track() const {
    // An empty object is sent as a null value, so an event without properties carries no value at
    // all; {"a":1} is passed on unchanged.
    platform::AnalyticsService::Get().NewDesignEvent(
        eventName, eventValue.empty() ? nlohmann::json() : eventValue);
}
std::string DesignEvent::Describe() const {
    return "design " + eventName;
}

void DesignArrayEvent::Track() const {
    // Created explicitly as an array so that an empty list goes out as [] and not as null, which
    // is what a default json value would be.
    nlohmann::json values = nlohmann::json::array();
    for (const auto& v : eventValue) values.push_back(v);
    platform::AnalyticsService::Get().NewDesignEvent(eventName, values);
}
std::string DesignArrayEvent::Describe() const {
    return "design " + eventName;
}

void AdEvent::Track() const {
    platform::AnalyticsService::Get().NewAdEvent(action, type, network, placement);
}
std::string AdEvent::Describe() const {
    return std::string("ad ") + platform::AnalyticsAdActionName(action) + " " +
           platform::AnalyticsAdTypeName(type) + " " + placement;
}

void AnalyticsServiceWrapper::Initialize(bool consent) {
    auto& st = State();
    if (st._isInitialized || st._isDisabled) return;  // once per run
    if (!consent) {
        QvLog::LogW(TAG, "Analytics disabled: the user has not given consent");
        // Disabling is final for this state: the check at the top turns away even a later call
        // with consent. Events queued so far are discarded, and Track drops new ones.
        st._isDisabled = true;
        st.QueuedEvents.clear();
        return;
    }
    EnsureServiceObject();
    const SDKBundleSettings* settings = SDKBundle::SDKSettings();
    platform::AnalyticsService::Get().Initialize(
        settings ? settings->analyticsAndroidGameKey : "",
        settings ? settings->analyticsAndroidSecretKey : "");
    QvLog::Log(TAG, "Initializing AnalyticsService");
    QvLog::Log(TAG, "Pending events: " + std::to_string(st.QueuedEvents.size()));
    while (!st.QueuedEvents.empty()) {
        // The event is moved out and popped before it is sent, so the loop holds no reference into
        // the queue if sending adds to it.
        PendingEvent e = std::move(st.QueuedEvents.front());
        st.QueuedEvents.pop_front();
        std::visit([](const auto& x) { x.Track(); }, e);
    }
    // Set only after the queue is empty. An event tracked during the flush therefore still joins
    // the end of the queue and is sent by the same loop, which keeps the order of arrival.
    st._isInitialized = true;
}

bool AnalyticsServiceWrapper::IsInitialized() {
    return State()._isInitialized;
}
bool AnalyticsServiceWrapper::IsDisabled() {
    return State()._isDisabled;
}
size_t AnalyticsServiceWrapper::QueuedCount() {
    return State().QueuedEvents.size();
}

void AnalyticsServiceWrapper::Track(PendingEvent event) {
    auto& st = State();
    // Checked first so that nothing is queued after consent was refused; no later step would empty
    // that queue.
    if (st._isDisabled) return;
    if (st._isInitialized) {
        QvLog::Log(TAG, "Sending " + Describe(event));
        std::visit([](const auto& x) { x.Track(); }, event);
        return;
    }
    QvLog::Log(TAG, "AnalyticsService is not initialized yet, queuing " + Describe(event));
    st.QueuedEvents.push_back(std::move(event));
}

void AnalyticsServiceWrapper::TrackProgressEvent(platform::ProgressionStatus status,
                                                 std::string_view progress,
                                                 std::optional<int> score) {
    // The views are copied into strings because the event may wait in the queue long after the
    // caller's text is gone.
    Track(ProgressEvent{status, std::string(progress), score});
}

void AnalyticsServiceWrapper::TrackDesignEvent(std::string_view eventName,
                                               const AnalyticsProperties& eventValue) {
    // Anything that isn't a JSON object, such as null or a number, is replaced by an empty object,
    // so a DesignEvent queued from here always holds an object.
    Track(DesignEvent{std::string(eventName),
                      eventValue.is_object() ? eventValue : AnalyticsProperties::object()});
}

void AnalyticsServiceWrapper::TrackDesignEvent(std::string_view eventName,
                                               const AnalyticsValues& eventValue) {
    Track(DesignArrayEvent{std::string(eventName), eventValue});
}

void AnalyticsServiceWrapper::TrackAdEvent(platform::AnalyticsAdAction action,
                                           platform::AnalyticsAdType type, std::string_view network,
                                           std::string_view placement) {
    Track(AdEvent{action, type, std::string(network), std::string(placement)});
}

}  // namespace game
