/*
 * Works out what a gift is worth and pays it. The amount is income per second times a random
 * factor and a multiplier for the kind; Claim takes the amount already drawn, pays it and returns
 * the tip to its group.
 */
#include "progression/TipGiftInfo.h"

#include "config/RefMap.h"
#include "config/RefTipGift.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Random.h"
#include "progression/TipGift.h"
#include "services/AdManager.h"
#include "shell/Send.h"

namespace game {

TipGiftInfo::TipGiftInfo(TipGift* group, const RefTipGift* ref)
    : TipInfo(TipType::Gift, group), tipGift(group), refTipGift(ref) {}

TipGiftType TipGiftInfo::GiftType() const {
    return refTipGift->TipGiftType;
}

void TipGiftInfo::Recycle() {
    canUse = true;
    ReturnToGroup();
}

std::string TipGiftInfo::GetIconStr(bool /*isBtnIcon*/, int factoryID) const {
    if (GiftType() == TipGiftType::GoldProduct) {
        const RefMap* map = FactoryMgr::Instance().GetMapFromID(factoryID);
        if (map && EnumIsDefined(map->FactoryType)) return "Upgrade_Treasure";
    }
    return "chest_16";
}

double TipGiftInfo::GetRewardCount() const {
    // Another call draws another factor, so an amount shown to the player has to be kept and
    // passed on to Claim.
    return GetRewardCount(platform::Random::Range(10, 30));
}

double TipGiftInfo::GetRewardCount(int k) const {
    // With an income of 100 per second and k = 20, a chest is worth 6000 and another gift about
    // 600.
    const double m = GiftType() == TipGiftType::GoldProduct ? 3.0 : static_cast<double>(0.3f);
    return FactoryMgr::Instance().FactoriesPerSecondIncome * k * m;
}

double TipGiftInfo::Reward(double drawn, bool withAd) {
    return withAd ? drawn * kAdRewardMul : drawn;
}

double TipGiftInfo::Claim(double drawn, bool withAd, const glm::vec3& from) {
    const double cash = Reward(drawn, withAd);
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, from, int32_t{10}});
    CurrencyMgr::Instance().AddCoin(cash);
    // The tip object stays in its group's list, so its kind can still be read below.
    Recycle();
    // Selling a chest is an interstitial break point.
    if (GiftType() == TipGiftType::GoldProduct) AdManager::Instance().ShowInterstitialAD();
    return cash;
}

}  // namespace game
