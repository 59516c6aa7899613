#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/EconomyEnums.h"
#include "shell/SaveKey.h"

namespace game {

class FactoryInfo;
class ProductInfo;
class RefFloor;

// One floor of a factory: level, state, multipliers, production cycle, costs, build timer and
// prestige.
class FloorInfo {
public:
    static constexpr float BASE_SPEED = 0.55f;
    static constexpr double BASE_DATA_MUL = 2.0;
    static constexpr double BASE_GAIN = 10.0;
    static constexpr float DISTANCE = 3.0f;
    static constexpr double BASE_LEVEL_GAIN = 7.0;
    static constexpr int STEP_MUL = 5;
    static constexpr int MAX_FLOOR_COUNT = 10;
    static constexpr float REFRESH_TIME = 1.0f;
    // A frame longer than this many product intervals drops the rest (a stalled host).
    static constexpr int kMaxProductsPerFrame = 64;
    static constexpr float NEW_BALANCE_MUL = 3.0f;
    static constexpr int LAST_STEP_Level = 15;
    // The keys this model owns in the save: each floor's level, prestige level and build start,
    // named by the floor's and the factory's ids.
    static SaveKeyGroup& Keys();
    static const SaveKey<int, int> FLOOR_LEVEL;
    static const SaveKey<int, int> FLOOR_PRESTIGE_LEVEL;
    static const SaveKey<int, int> FLOOR_UNLOCK_TIME;
    // Where the floor of a table id stands in its factory: 1..MAX_FLOOR_COUNT.
    static int PositionOf(int floorID);

    FloorInfo(FactoryInfo* factoryInfo, const RefFloor* refFloor);
    FloorInfo(const FloorInfo&) = delete;
    FloorInfo& operator=(const FloorInfo&) = delete;

    int Level() const { return m_level; }
    void SetLevel(int level);
    int64_t UnlockTime() const { return m_unlockTime; }
    void SetUnlockTime(int64_t stamp);
    int PrestigeLv() const { return m_prestigeLv; }
    void SetPrestigeLv(int level);
    // The clock went back: the build timer's start moves back with it.
    void ShiftStamps(int64_t seconds);
    // A new round of the end game: unbuilt, no prestige, no build timer, no products on the belt.
    void ResetForRound();

    const RefFloor* refFloor() const { return m_refFloor; }
    FactoryInfo* factoryInfo() const { return m_factoryInfo; }
    float ProductMoveTime() const { return DISTANCE; }
    const std::vector<ProductInfo*>& ProductInfoList() const { return productInfoList; }

    // Production (per frame) and income.
    void Update(float speedMul);
    void RefreshProfit();
    // The multiplier research of that kind sets on this floor's income, 0 when the kind does not
    // reach this floor (revenue and efficiency reach the first three floors only).
    float ResearchIncomeMul(ProfitType type) const;
    void RefreshData();
    float GetSpeed();
    double GetGain() const { return GetGainAtLevel(m_level); }
    // What gain and production interval would be at another level (the next level's preview).
    double GetGainAtLevel(int level) const;
    float GetProductTimeAtLevel(int level) const;
    // Income per second with the speed boost while it runs; the base figure leaves it out.
    double GetPerSecondIncome() const;
    double GetBaseSecondIncome() const;
    void AddProductInfo(ProductInfo* p);
    void RemoveProductInfo(ProductInfo* p);
    void AddCoin();
    void Produce();

    int GetFloorID() const;
    int GetFloorIndex() const;
    int GetProductID() const;
    int GetModelID() const;
    void SetStepLevel() { CurStepLevel = m_level % STEP_MUL + 1; }
    float GetStepProgress() const;
    int GetShowStep() const;
    // How far the level has come from the level of its last star to the next star's
    // (FactoryMgr::floorStepList): 0 just after a star, 1 at the top level.
    float StarProgress() const;

    // Costs, build timer and prestige.
    double GetUpgradeCost() const;
    bool IsMax() const;
    bool CanUpgrade() const;
    double GetUnlockCost() const;
    bool IsFreeCost() const;
    bool IsFreeFloor() const;
    bool CanUnlock() const;
    float GetUnlockTime() const;
    float GetUnlockTimeProgress() const;
    // Seconds the build timer still runs (the whole time before it starts, 0 once it ended).
    double UnlockSecondsLeft() const;
    double GetSkipUnlockTimeCost() const;
    bool CanSkipUnlockTime() const;
    bool IsPrestigeMax() const;
    double GetPrestigeProfit(int lv) const;

    bool TryUpgrade();
    bool TryUnlock(bool skipTime, bool isAdUnlock);
    void CheckUnlockTimeProgress();
    bool TrySkipUnlockTime(UnLockType unLockType);
    void UpgradeSuccess();
    void PrestigeUpgrade();

    // Fields the other models and views read.
    int CurStepLevel = 1;
    FloorState State = FloorState::Lock;
    FactoryType factoryType = FactoryType::Hamster;
    float TotalUnlockTime = 0.f;
    bool IsAdUnlock = false;
    float achieveProfit = 1.f;
    double gain = 0.0;
    float productTime = 0.f;
    float minuteToSecond = 60.f;
    int baseCost = 10;
    int baseCostMul = 2;
    float curTime = 0.f;
    double CurPrestigeProfit = 1.0;
    float ConveyorSpeedMul = 1.f;
    float productPriceMul = 1.f;
    float efficiencyMul = 1.f;
    float revenueMul = 1.f;

private:
    int Position() const;       // 1..10 within the factory
    double RoundScale() const;  // the end game's round factor on gains and prices
    template <class F>
    // Advances curTime; each whole target reached runs the action once (at most maxRuns times a
    // frame). The time past the last target counts towards the next one, so what a floor makes
    // does not depend on the frame rate.
    void CutDown(float mul, float target, int maxRuns, F&& action);

    int m_level = 0;
    int64_t m_unlockTime = 0;
    int m_prestigeLv = 0;
    const RefFloor* m_refFloor;
    FactoryInfo* m_factoryInfo;
    std::vector<ProductInfo*> productInfoList;
};

}  // namespace game
