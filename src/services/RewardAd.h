#pragma once

#include <functional>
#include <string_view>

namespace game {

// The road of every rewarded-ad action: ask whether a rewarded ad is ready; if so show it under
// the placement and grant the reward in `done` (never before); otherwise tell the player
// "Please wait, AD not ready" and do nothing else.
class RewardAd {
public:
    static constexpr std::string_view AD_NOT_READY = "Please wait, AD not ready";

    // True when the ad was shown. No failed call-back: no caller has one.
    static bool TryShow(std::string_view placement, std::function<void()> done);
};

}  // namespace game
