#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/SaveKey.h"

namespace game {

class FloorInfo;
class ProductInfo;
class RefFloor;

// One factory: its floors (in table order), its product pool and its cash pool.
class FactoryInfo {
public:
    // The keys this model owns in the save: each factory's cash pool.
    static SaveKeyGroup& Keys();
    static const SaveKey<int> FACTORY_COIN_KEY;
    // Every factory id the world and floor tables name, in order.
    static std::vector<int32_t> TableFactoryIDs();
    static constexpr int MAX_FLOOR_LEVEL = 25;

    FactoryInfo(int factoryID, const std::vector<const RefFloor*>& refFloorList);
    ~FactoryInfo();
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;

    double Coin() const { return m_coin; }
    void SetCoin(double value);
    int SID() const { return m_sid; }
    int MaxFloorLevel() const { return MAX_FLOOR_LEVEL; }

    void Update(float speedMul);
    void SaveData();
    FloorInfo* GetFloorInfoFromID(int floorID) const;
    void RefreshProfit();
    void RefreshFloorData();
    void RefreshSecondIncome();
    // The floors' income per second without the speed boost (what time away pays).
    double BaseSecondIncome() const;
    bool IsCurrentChooseFactory() const;
    void CollectCoin();
    void AddCoin(double gain);
    ProductInfo* GetProductInfo();
    FloorInfo* GetLastFloor(bool isUnlock) const;
    void OffTimeGain(int64_t offTime);
    bool IsUnlock() const;
    bool IsCompleted() const;
    void UnlockAll();
    // Every floor back to unbuilt for the end game's next round.
    void ResetForRound();
    int GetCanUpgradeCount() const;

    // Floors in table order (the floor map keeps insertion order).
    const std::vector<std::pair<int, std::unique_ptr<FloorInfo>>>& FloorDic() const {
        return floorDic;
    }
    const std::vector<std::unique_ptr<ProductInfo>>& TotalProductList() const {
        return totalProductList;
    }

    const int FactoryID;
    const int MAX_FLOOR_COUNT = 10;
    double FloorsPerSecondIncome = 0.0;

private:
    void InitFloorInfoDic(const std::vector<const RefFloor*>& refFloorList);

    double m_coin = 0.0;
    int m_sid = 0;
    std::vector<std::pair<int, std::unique_ptr<FloorInfo>>> floorDic;
    std::vector<std::unique_ptr<ProductInfo>> totalProductList;
};

}  // namespace game
