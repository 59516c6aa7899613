#pragma once

namespace game {

// Advertising-tracking permission. This platform has none to ask for.
class Tracking {
public:
    static bool TryIsAdvertisingTracking() { return false; }
    static void TryRequestTracking() {}
};

}  // namespace game
