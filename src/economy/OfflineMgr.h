#pragma once

#include <cstdint>
#include <string_view>

#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

// Measures the time away, caps it, announces it, and computes each factory's offline reward.
class OfflineMgr : public Singleton<OfflineMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> OFFLINE_DATE_KEY;

    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    int64_t OfflineDate() const { return m_offlineDate; }
    void SetOfflineDate(int64_t stamp);
    // The clock went back: the last leave or resume moves back with it.
    void ShiftStamps(int64_t seconds);

    // Leave (true) or resume (false); ignored before Init.
    void OnPause(bool pause);
    int64_t CountOffTime() const;
    float GetOffTimeRewardMul() const;
    double CountBoostReward(double income, int64_t time) const;
    // The offline window's amount for t seconds away (full rate, no boosts, no speed boost).
    double GetWindowReward(int64_t t) const;

    bool hasInit = false;
    int maxOffTime = 300;
    int showWindowTime = 60;
    float rewardMul = 0.1f;
    // Seconds counted at the last resume (what the offline window would show).
    int64_t lastOffTime = 0;

private:
    int64_t m_offlineDate = 0;
};

}  // namespace game
