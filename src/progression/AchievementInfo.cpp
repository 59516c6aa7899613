#include "progression/AchievementInfo.h"

#include "config/RefAchievement.h"
#include "progression/AchievementData.h"
#include "shell/Send.h"

namespace game {

AchievementInfo::AchievementInfo(int id) : worldID(id) {}
AchievementInfo::~AchievementInfo() = default;

void AchievementInfo::RefreshProfit() {
    float total = 0.f;
    for (const auto& d : dataList)
        if (d->State() == AchievementState::Complete) total += d->refAchievement->Profit;
    if (total != TotalProfit) {
        TotalProfit = total;
        Send::SendMsg(SendType::AchievementProfitChange);
    }
}

}  // namespace game
