#include "services/RewardAd.h"

#include "platform/Log.h"
#include "services/AdManager.h"
#include "shell/Singleton.h"

namespace game {
namespace {
struct RewardAdState : Singleton<RewardAdState> {
    std::function<void(std::string_view)> tip;
};
}  // namespace

void RewardAd::SetNotReadyTip(std::function<void(std::string_view)> tip) {
    RewardAdState::Instance().tip = std::move(tip);
}

bool RewardAd::TryShow(std::string_view placement, std::function<void()> done) {
    AdManager& ads = AdManager::Instance();
    if (!ads.IsRewardADReady()) {
        const auto& tip = RewardAdState::Instance().tip;
        if (tip)
            tip(AD_NOT_READY);
        else
            platform::Log::Info(AD_NOT_READY);
        return false;
    }
    ads.ShowRewardAD(placement, std::move(done), nullptr);
    return true;
}

}  // namespace game
