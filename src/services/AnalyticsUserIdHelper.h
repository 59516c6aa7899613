#pragma once

#include <string>
#include <string_view>

#include "shell/SaveKey.h"

namespace game {

// The persistent analytics user id.
class AnalyticsUserIdHelper {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> USER_ID_KEY;

    // The stored id; the first call stores a new random GUID.
    static std::string GetUserId();
    // A random version-4 GUID as lower-case text (8-4-4-4-12 hex digits).
    static std::string NewGuid();
};

}  // namespace game
