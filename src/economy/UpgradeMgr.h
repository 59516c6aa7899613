#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "config/EconomyEnums.h"
#include "shell/Singleton.h"

namespace game {

class UpgradeInfo;

// Research: one item per research row, grouped by type in table order.
class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    UpgradeMgr();
    ~UpgradeMgr() override;

    void Init() { InitDic(); }
    void InitDic();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    float GetProfit(ProfitType type) const;
    std::vector<UpgradeInfo*> GetTypeList(UpgradeType type) const;
    int GetCanUpgradeCount() const;
    void ResetAll();
    // The end game's next round: the world's cash research back to level 0.
    void ResetWorld(int worldID);
    // The item of research row `index`.
    UpgradeInfo* GetInfo(int index) const;
    // Every item, in table order.
    const std::vector<std::unique_ptr<UpgradeInfo>>& AllInfos() const { return m_all; }

private:
    std::vector<std::unique_ptr<UpgradeInfo>> m_all;
    // upgradeDic: type -> items of that type, in table order (first appearance of the type first).
    std::vector<std::pair<UpgradeType, std::vector<UpgradeInfo*>>> upgradeDic;
};

}  // namespace game
