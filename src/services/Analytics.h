#pragma once

#include <string_view>

namespace game {

// What the game reports to analytics; the publisher layer delivers it.
struct Analytics {
    static void DesignEvent(std::string_view eventId);
};

}  // namespace game
