#pragma once

#include <string>
#include <string_view>

namespace game {

// The persistent analytics user id.
class AnalyticsUserIdHelper {
public:
    static constexpr std::string_view USER_ID_KEY = "Qv_ANALYTICS_USER_IDENTIFIER";

    // The stored id; the first call stores a new random GUID.
    static std::string GetUserId();
    // A random version-4 GUID as lower-case text (8-4-4-4-12 hex digits).
    static std::string NewGuid();
};

}  // namespace game
