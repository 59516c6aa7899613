#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/EconomyEnums.h"
#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class BoostInfo;
class BoostTimer;

// The reward a flyer carries (the flying bonus of the main screen).
enum class FlyRewardType { Coin = 0, AutoCollect = 1, Boost = 2 };

// What one flyer offers, fixed when it is announced.
struct FlyOffer {
    FlyRewardType type = FlyRewardType::Coin;
    double coinReward = 0.0;  // the coins' amount (0 for the timed rewards)
};

// Boost items, one wall-clock timer per boost kind, the total multiplier, and the pacing of the
// flying reward bubble.
class BoostMgr : public Singleton<BoostMgr> {
public:
    static constexpr float MAX_SHOW_FLY_TIME = 5.f;

    BoostMgr();
    ~BoostMgr() override;

    void Init();
    void InitList();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void Update();

    float GetTotalMul() const { return TotalMul > 0.f ? TotalMul : 1.f; }
    void SetTotalMul();
    void AddBoost(int index, bool use, bool showTip);
    void AddTime(BoostType type, int64_t time);
    BoostInfo* GetInfo(int index) const;
    BoostTimer* GetTimer(BoostType type) const;
    // Multiplier -> seconds still to run at the last save or quit, shortest first.
    std::vector<std::pair<float, int64_t>> GetUseTimeDic() const;
    std::optional<std::string> GetBoostMulDes() const;
    void QuitGame();
    // The clock went back by `seconds`: every timer's moments move back with it.
    void ShiftStamps(int64_t seconds);
    void OnSaveGame(Payload);
    void OnHideFlyReward(Payload) {
        IsShowFly = false;
        m_flyOffer.reset();
    }
    // The flyer on its way, drawn once when it is announced (ShowFlyReward); empty while none is.
    const std::optional<FlyOffer>& flyOffer() const { return m_flyOffer; }
    // The flyer's draw: coins, the speed boost or the auto-collector, equally likely, leaving out
    // a timed reward that already runs. None while nothing is earned (no income yet).
    static std::optional<FlyOffer> DrawFlyOffer();
    // The coins a flyer carries: 300 seconds of the current income.
    static double FlyCoinReward();

    const std::vector<std::unique_ptr<BoostInfo>>& infoList() const { return m_infoList; }
    const std::vector<std::unique_ptr<BoostTimer>>& timerList() const { return m_timerList; }

    bool IsShowFly = false;
    float TotalMul = 1.f;
    float curShowFlyTime = 0.f;

private:
    void UpdateFlyTime();
    std::vector<std::unique_ptr<BoostInfo>> m_infoList;
    std::vector<std::unique_ptr<BoostTimer>> m_timerList;
    std::optional<FlyOffer> m_flyOffer;
};

}  // namespace game
