#pragma once

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>  // events keep their values
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/sdk/AnalyticsService.h"
#include "services/SDKBundle.h"

namespace game {

// Events waiting for the analytics service; each sends itself with Track().
struct ProgressEvent {
    platform::ProgressionStatus status;
    std::string progress;
    std::optional<int> score;
    void Track() const;
    std::string Describe() const;
};
struct DesignEvent {
    std::string eventName;
    AnalyticsProperties eventValue;  // an object of named values, empty for none
    void Track() const;
    std::string Describe() const;
};
struct DesignArrayEvent {
    std::string eventName;
    AnalyticsValues eventValue;
    void Track() const;
    std::string Describe() const;
};
struct AdEvent {
    platform::AnalyticsAdAction action;
    platform::AnalyticsAdType type;
    std::string network;
    std::string placement;
    void Track() const;
    std::string Describe() const;
};
using PendingEvent = std::variant<ProgressEvent, DesignEvent, DesignArrayEvent, AdEvent>;

// Start-up of the analytics service and the queue of events sent before it is ready. Moves once
// from not initialised (events queued) to initialised (events sent at once) or to disabled
// (no consent: events dropped).
class AnalyticsServiceWrapper {
public:
    static constexpr std::string_view TAG = "AnalyticsService";

    static void Initialize(bool consent);
    static bool IsInitialized();
    static bool IsDisabled();
    static size_t QueuedCount();

    static void TrackProgressEvent(platform::ProgressionStatus status, std::string_view progress,
                                   std::optional<int> score = {});
    static void TrackDesignEvent(std::string_view eventName, const AnalyticsProperties& eventValue);
    static void TrackDesignEvent(std::string_view eventName, const AnalyticsValues& eventValue);
    static void TrackAdEvent(platform::AnalyticsAdAction action, platform::AnalyticsAdType type,
                             std::string_view network, std::string_view placement);

private:
    static void Track(PendingEvent event);
};

}  // namespace game
