/*
 * Builds one UpgradeInfo for each research record and answers queries over them: summed bonuses,
 * lists for one type, counts and resets. m_all owns the items, while upgradeDic holds raw pointers
 * to the same objects grouped by type, so InitDic rebuilds the two together. Until it has run,
 * lookups find nothing and sums are 0.
 */
#include "economy/UpgradeMgr.h"

#include <algorithm>

#include "config/Records.h"
#include "config/RefUpgrade.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeInfo.h"

namespace game {

// Defined here, where UpgradeInfo is complete, because the unique_ptrs in m_all need the full type
// to delete their items.
UpgradeMgr::UpgradeMgr() = default;
UpgradeMgr::~UpgradeMgr() = default;

// Destroys the earlier items, so pointers handed out by GetInfo or GetTypeList dangle after a
// second call.
void UpgradeMgr::InitDic() {
    m_all.clear();
    upgradeDic.clear();
    for (const RefUpgrade* r : Records<RefUpgrade>()) {
        m_all.push_back(std::make_unique<UpgradeInfo>(r));
        auto it = std::find_if(upgradeDic.begin(), upgradeDic.end(),
                               [&](const auto& e) { return e.first == r->UpgradeType; });
        if (it == upgradeDic.end()) {
            upgradeDic.emplace_back(r->UpgradeType, std::vector<UpgradeInfo*>{});
            // emplace_back may move the buffer, so the iterator is taken anew.
            it = upgradeDic.end() - 1;
        }
        it->second.push_back(m_all.back().get());
    }
}

float UpgradeMgr::GetProfit(ProfitType type) const {
    const int w = FactoryMgr::Instance().CurWorldID();
    float b = 0.f;
    for (const auto& [t, list] : upgradeDic) {
        for (const UpgradeInfo* info : list) {
            const RefUpgrade* r = info->refUpgrade();
            // World 0 rows count in each world; a row with Profit 0.5 at level 3 adds 1.5.
            if ((r->WorldID == w || r->WorldID == 0) && r->ProfitType == type)
                b += r->Profit * static_cast<float>(info->Lv());
        }
    }
    return b;
}

std::vector<UpgradeInfo*> UpgradeMgr::GetTypeList(UpgradeType type) const {
    auto it = std::find_if(upgradeDic.begin(), upgradeDic.end(),
                           [&](const auto& e) { return e.first == type; });
    if (it == upgradeDic.end()) return {};
    if (type == UpgradeType::Epic) return it->second;
    if (type != UpgradeType::Common) return {};
    const int w = FactoryMgr::Instance().CurWorldID();
    std::vector<UpgradeInfo*> list;
    for (UpgradeInfo* info : it->second) {
        const int world = info->refUpgrade()->WorldID;
        // Takes the current world's rows plus those of higher worlds up to 102: at world 101 both
        // 101 and 102 pass, at 103 only 103 does.
        if (world >= w && (world == w || world <= 102)) list.push_back(info);
    }
    return list;
}

int UpgradeMgr::GetCanUpgradeCount() const {
    const int w = FactoryMgr::Instance().CurWorldID();
    int count = 0;
    for (const auto& info : m_all) {
        const int world = info->refUpgrade()->WorldID;
        if ((world == w || world == 0) && info->CanUpgrade()) ++count;
    }
    return count;
}

UpgradeInfo* UpgradeMgr::GetInfo(int index) const {
    for (const auto& info : m_all)
        if (info->refUpgrade()->Index == index) return info.get();
    return nullptr;
}

void UpgradeMgr::ResetWorld(int worldID) {
    for (auto& info : m_all)
        if (info->refUpgrade()->WorldID == worldID &&
            info->refUpgrade()->UpgradeType == UpgradeType::Common)
            info->SetLv(0);
}

void UpgradeMgr::ResetAll() {
    for (auto& info : m_all) info->ResetAll();
}

}  // namespace game
