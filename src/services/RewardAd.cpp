/*
 * Shows a rewarded ad through AdManager when one is ready, handing over the reward call-back;
 * otherwise shows a tip and drops the call-back unrun.
 */
#include "services/RewardAd.h"

#include "platform/core/Log.h"
#include "services/AdManager.h"
#include "shell/UiBridge.h"

namespace game {
bool RewardAd::TryShow(std::string_view placement, std::function<void()> done) {
    AdManager& ads = AdManager::Instance();
    if (!ads.IsRewardADReady()) {
        UiBridge::ShowTip(AD_NOT_READY);
        return false;
    }
    ads.ShowRewardAD(placement, std::move(done), nullptr);
    return true;
}

}  // namespace game
