/*
 * Tracks the saved level of one upgrade row and derives its price, affordability and effect from
 * that level. The constructor loads the level, and later changes go through SetLv, which keeps
 * memory and save in step. Upgrade charges the price unless the step is free, raises the level and
 * then announces it.
 */
#include "economy/UpgradeInfo.h"

#include <fmt/format.h>

#include <cmath>

#include "config/Records.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeMgr.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& UpgradeInfo::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> UpgradeInfo::UPGRADE_LV_KEY{Keys(), "{}_UpgradeLv",
                                               [](const int& index) {
                                                   // The row's Max bounds the saved level; an index
                                                   // without a row allows only 0.
                                                   const RefUpgrade* row =
                                                       RefUpgrade::cacheMap.Find(index);
                                                   return SaveRule::Range(0, row ? row->Max : 0);
                                               },
                                               [] { return EachRecord(&RefUpgrade::Index); }};

UpgradeInfo::UpgradeInfo(const RefUpgrade* refUpgrade) : m_refUpgrade(refUpgrade) {
    InitData();
}

std::string UpgradeInfo::Key() const {
    return UPGRADE_LV_KEY.Name(m_refUpgrade->Index);
}

void UpgradeInfo::InitData() {
    m_Lv = SaveBounds::Read(UPGRADE_LV_KEY, 0, m_refUpgrade->Index);
}

void UpgradeInfo::SetLv(int lv) {
    m_Lv = lv;
    LocalSave::SetInt(Key(), lv);
}

bool UpgradeInfo::IsMax() const {
    return m_Lv >= m_refUpgrade->Max;
}

float UpgradeInfo::GetLvProgress() const {
    // A row with no levels counts as complete, which also avoids dividing by zero.
    return m_refUpgrade->Max > 0 ? static_cast<float>(m_Lv) / static_cast<float>(m_refUpgrade->Max)
                                 : 1.f;
}

bool UpgradeInfo::IsUnLock() const {
    // WorldID 0 ties the upgrade to no world, so it is open everywhere.
    return m_refUpgrade->WorldID == 0 ||
           m_refUpgrade->WorldID == FactoryMgr::Instance().CurWorldID();
}

// Epic rows grow linearly with the level. Common rows grow by powers of ten: the whole part of f
// is the exponent and its remainder a factor from 1 up to 2. With GrindRate 1, level 1 gives f =
// 1.72, so 10 × 1.72 = 17.2 before scale and discount.
double UpgradeInfo::GetCost() const {
    const RefUpgrade& r = *m_refUpgrade;
    if (r.UpgradeType == UpgradeType::Epic)
        return static_cast<float>(r.BaseCost + r.GrindRate * m_Lv);
    if (r.UpgradeType != UpgradeType::Common) return 0.0;
    const RefWorld* world = RefWorld::GetRef(r.WorldID);
    const int s = world ? world->StartFactory : 1;
    const FactoryInfo* current = FactoryMgr::Instance().GetCurrentFactory();
    const int n = current ? current->MAX_FLOOR_COUNT : 10;
    const float research = UpgradeMgr::Instance().GetProfit(ProfitType::ResearchCost);
    const float f = ((static_cast<float>(m_Lv) + 1.f) * 0.43f * r.GrindRate) * 2.f;
    // Exponents in double: no int conversion or product to overflow on extreme rows.
    const double whole = std::pow(10.0, std::trunc(static_cast<double>(f)));
    // Each starting factory after the first adds n to the exponent: with n = 10, s = 1 multiplies
    // by 1 and s = 2 by 10^10.
    const double scale = std::pow(10.0, static_cast<double>(n) * (s - 1.0)) * r.BaseCost *
                         FactoryMgr::Instance().RoundScale(r.WorldID);
    const float fraction = 1.f + std::fmod(f, 1.f);
    // Research is a fraction of the price: 0.2 leaves 0.8 to pay.
    const float discount = 1.f - research;
    return whole * scale * fraction * discount;
}

bool UpgradeInfo::CanUpgrade() const {
    if (m_Lv >= m_refUpgrade->Max) return false;
    auto& currency = CurrencyMgr::Instance();
    switch (m_refUpgrade->UpgradeType) {
        case UpgradeType::Epic:
            return GetCost() <= currency.Diamond();
        case UpgradeType::Common:
            return GetCost() <= currency.Gold();
        // Other types are refused here because GetCost returns 0 for them, which any balance would
        // cover.
        default:
            return false;
    }
}

// Offers one free step only while the upgrade is open, below its maximum and not payable by
// CanUpgrade.
int UpgradeInfo::CanFreeUpgradeCount() const {
    return IsUnLock() && m_Lv < m_refUpgrade->Max && !CanUpgrade() ? 1 : 0;
}

float UpgradeInfo::GetProfit(int lv) const {
    // Level 0 stands for the current level, so passing 0 does not give the profit of level 0.
    return m_refUpgrade->Profit * static_cast<float>(lv == 0 ? m_Lv : lv);
}

// Profit fractions become signed percentages, so 0.15 shows as "+15%"; time kinds print the figure
// itself as minutes, and other kinds give an empty string.
std::string UpgradeInfo::GetProfitStr(int lv) const {
    const float b = GetProfit(lv);
    // "0%" rounds the percentage half away from zero.
    const auto percent = [b] {
        return fmt::format("{}%", static_cast<long long>(std::round(b * 100.0)));
    };
    switch (m_refUpgrade->ProfitType) {
        case ProfitType::ConveyorSpeed:
        case ProfitType::ProductPrice:
        case ProfitType::Efficiency:
        case ProfitType::Revenue:
        case ProfitType::GoldProduct:
        case ProfitType::FreeCash:
            return "+" + percent();
        case ProfitType::ResearchCost:
            return "-" + percent();
        case ProfitType::AutoCollectTime:
        case ProfitType::BoostTime:
            return "+" + fmt::format("{}", b) + " min";
    }
    return "";
}

// Checks neither the maximum nor the balance, so the caller has to settle both beforehand.
void UpgradeInfo::Upgrade(bool isFree) {
    if (!isFree) {
        // Read before SetLv, since the price depends on the current level.
        const double price = GetCost();
        // Cash paid for research is a spend: an earn report of the negative price would take
        // an earn mission's progress below zero.
        if (m_refUpgrade->UpgradeType == UpgradeType::Epic)
            CurrencyMgr::Instance().AddDiamond(-price);
        else
            CurrencyMgr::Instance().MinusCoin(price);
    }
    // The level is stored before the message goes out, so a listener reading it then sees the new
    // one.
    SetLv(m_Lv + 1);
    Send::SendMsg(SendType::ResearchRefresh);
}

}  // namespace game
