#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/AnalyticsService.h"

namespace game {

// What the game reports to analytics. Everything goes through the analytics wrapper: events
// sent before the service has started wait in its queue, and nothing is sent without consent.
class AnalyticsEvents {
public:
    // A design event: one id text whose parts are separated by ':'.
    static void Design(std::string_view eventId);
    static void Progression(platform::ProgressionStatus status, std::string_view progress,
                            std::optional<int> score = {});
    static void Ad(platform::AnalyticsAdAction action, platform::AnalyticsAdType type,
                   std::string_view network, std::string_view placement);

    // The game's catalogue. Callers decide when (see each caller); these only build the id.
    // "newminute:minute0007": a counted play minute.
    static void NewMinute(int countMinute);
    // "FloorUnlock:0012": a floor reached level 1.
    static void FloorUnlock(int floorId);
    // "FactoryUnlock:0002": the first floor of a factory reached level 1.
    static void FactoryUnlock(int factoryNumber);
    // "PrestigeUp:0012_003": a prestige of the floor, with its new prestige level.
    static void PrestigeUp(int floorId, int prestigeLevel);

    static std::string NewMinuteId(int countMinute);
    static std::string FloorUnlockId(int floorId);
    static std::string FactoryUnlockId(int factoryNumber);
    static std::string PrestigeUpId(int floorId, int prestigeLevel);
};

}  // namespace game
