#pragma once

#include <string>
#include <string_view>

#include "shell/SaveKey.h"

namespace game {

class RefUpgrade;

// One research item and its bought level.
class UpgradeInfo {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each research row's level, 0 to the row's Max.
    static const SaveKey<int> UPGRADE_LV_KEY;

    explicit UpgradeInfo(const RefUpgrade* refUpgrade);

    int Lv() const { return m_Lv; }
    void SetLv(int lv);
    const RefUpgrade* refUpgrade() const { return m_refUpgrade; }

    void InitData();
    void ResetAll() { InitData(); }
    bool IsMax() const;
    float GetLvProgress() const;
    bool IsUnLock() const;
    double GetCost() const;
    bool CanUpgrade() const;
    int CanFreeUpgradeCount() const;
    float GetProfit(int lv) const;
    std::string GetProfitStr(int lv) const;
    void Upgrade(bool isFree);

private:
    std::string Key() const;
    const RefUpgrade* m_refUpgrade;
    int m_Lv = 0;
};

}  // namespace game
