/*
 * Builds the text ids of the game's design events and hands every kind of event to
 * AnalyticsServiceWrapper, which sends, queues or drops it. The catalogue methods work in two
 * steps, an id builder and then Design, so an id can be had without sending anything. No state is
 * kept here.
 */
#include "services/AnalyticsEvents.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "services/AnalyticsServiceWrapper.h"

namespace game {

void AnalyticsEvents::Design(std::string_view eventId) {
    // The empty object stands for "no properties"; DesignEvent::Track later turns it into a null
    // value.
    AnalyticsServiceWrapper::TrackDesignEvent(eventId, AnalyticsProperties::object());
}

void AnalyticsEvents::Progression(platform::ProgressionStatus status, std::string_view progress,
                                  std::optional<int> score) {
    AnalyticsServiceWrapper::TrackProgressEvent(status, progress, score);
}

void AnalyticsEvents::Ad(platform::AnalyticsAdAction action, platform::AnalyticsAdType type,
                         std::string_view network, std::string_view placement) {
    AnalyticsServiceWrapper::TrackAdEvent(action, type, network, placement);
}

std::string AnalyticsEvents::NewMinuteId(int countMinute) {
    // The width is a minimum: 7 gives "minute0007", while 12345 is written in full.
    return fmt::format("newminute:minute{:04d}", countMinute);
}
std::string AnalyticsEvents::FloorUnlockId(int floorId) {
    return fmt::format("FloorUnlock:{:04d}", floorId);
}
std::string AnalyticsEvents::FactoryUnlockId(int factoryNumber) {
    return fmt::format("FactoryUnlock:{:04d}", factoryNumber);
}
std::string AnalyticsEvents::PrestigeUpId(int floorId, int prestigeLevel) {
    // The two numbers are padded differently: floor 12 at prestige 3 gives "PrestigeUp:0012_003".
    return fmt::format("PrestigeUp:{:04d}_{:03d}", floorId, prestigeLevel);
}

void AnalyticsEvents::NewMinute(int countMinute) {
    Design(NewMinuteId(countMinute));
}
void AnalyticsEvents::FloorUnlock(int floorId) {
    Design(FloorUnlockId(floorId));
}
void AnalyticsEvents::FactoryUnlock(int factoryNumber) {
    Design(FactoryUnlockId(factoryNumber));
}
void AnalyticsEvents::PrestigeUp(int floorId, int prestigeLevel) {
    Design(PrestigeUpId(floorId, prestigeLevel));
}

}  // namespace game
