/*
 * Values and pays one wheel sector, with GetReward taking its amount from GetRewardValue.
 */
#include "progression/SpinInfo.h"

#include "config/RefSpin.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"

namespace game {

RewardType SpinInfo::Type() const {
    return refSpin->RewardType;
}

double SpinInfo::GetRewardValue() const {
    switch (refSpin->RewardType) {
        case RewardType::Coin:
            // Value is a number of seconds here: an income of 50 a second and a Value of 60 pay
            // 3000.
            return FactoryMgr::Instance().FactoriesPerSecondIncome * refSpin->Value;
        case RewardType::Item:
            return 1.0;
        default:
            return refSpin->Value;
    }
}

void SpinInfo::GetReward() const {
    // Taken once, so the payment uses a single reading of the income.
    const double v = GetRewardValue();
    switch (refSpin->RewardType) {
        case RewardType::Diamond:
            CurrencyMgr::Instance().AddDiamond(v);
            break;
        case RewardType::Coin:
            CurrencyMgr::Instance().AddCoin(v);
            break;
        default:
            break;
    }
}

}  // namespace game
