#pragma once

#include <string>
#include <string_view>

namespace game {

class RefUpgrade;

// One research item and its bought level.
class UpgradeInfo {
public:
    static constexpr std::string_view UPGRADE_LV_KEY = "{0}_UpgradeLv";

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
