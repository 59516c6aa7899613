/*
 * Writes a design event's id to the info log as text.
 */
#include "services/Analytics.h"

#include "platform/Log.h"

#include <string>

namespace game {

void Analytics::DesignEvent(std::string_view eventId) {
    platform::Log::Info("analytics design event " + std::string(eventId));
}

}  // namespace game
