/*
 * Turns a saved time stamp into capped seconds away and into reward figures. OnPause stores the
 * stamp on leaving; on resume it counts the gap, stamps again, announces the count and may open
 * the offline window. Init has to come first, because it loads the stamp and lets OnPause act.
 */
#include "economy/OfflineMgr.h"

#include <algorithm>

#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"
#include "shell/TimeMgr.h"
#include "shell/UiBridge.h"

namespace game {

// A function-local static, so the group exists before the static key below is built from it,
// whatever the initialisation order.
SaveKeyGroup& OfflineMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> OfflineMgr::OFFLINE_DATE_KEY{Keys(), "OfflineDate", SaveRule::Stamp()};

void OfflineMgr::Init() {
    m_offlineDate = SaveBounds::ReadStamp(OFFLINE_DATE_KEY.Name());
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(int64_t stamp) {
    m_offlineDate = stamp;
    LocalSave::SetTimeStamp(OFFLINE_DATE_KEY.Name(), stamp);
}

void OfflineMgr::ShiftStamps(int64_t seconds) {
    // Zero means no stamp, so a shift stops at 1: stamp 100 moved back by 200 becomes 1.
    if (m_offlineDate != 0) SetOfflineDate(std::max<int64_t>(1, m_offlineDate - seconds));
}

int64_t OfflineMgr::CountOffTime() const {
    const int64_t off = m_offlineDate == 0 ? 0 : TimeMgr::GetTimeStamp(true) - m_offlineDate;
    // The cap is in seconds, the CEO addition in minutes: 300 with an addition of 5 gives 600.
    const float capF = static_cast<float>(maxOffTime) +
                       CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayTime) * 60.f;
    const int64_t cap = SaveBounds::ToInt64(capF);
    return std::min(off, cap);
}

float OfflineMgr::GetOffTimeRewardMul() const {
    return rewardMul * (1.f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayProfit));
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit) return;
    if (pause) {
        SetOfflineDate(TimeMgr::GetTimeStamp(true));
        return;
    }
    // Count before stamping again, or the gap would be lost.
    const int64_t t = CountOffTime();
    platform::Log::Info("OffTime :" + std::to_string(t));
    SetOfflineDate(TimeMgr::GetTimeStamp(true));
    lastOffTime = t;
    Send::SendMsg(SendType::OfflineTimeGain, {int64_t{t}});
    if (t >= showWindowTime && GetWindowReward(t) > 0.0) UiBridge::OpenWindow("OfflineWindow", 0);
}

// Pairs hold a multiplier and its end second, and must come in ascending end order. Running
// multipliers add up, and time past the last end pays plain income. Income 10, 100 seconds and
// pairs (2, 30), (3, 50) give 1500 + 600 + 500 = 2600.
double OfflineMgr::CountBoostReward(double income, int64_t time) const {
    auto d = BoostMgr::Instance().GetUseTimeDic();
    if (d.empty()) return static_cast<double>(time) * income;
    double total = 0.0;
    int64_t t = time;
    int64_t done = 0;
    while (!d.empty()) {
        double k = 0.0;
        for (const auto& [m, s] : d) k += m;
        const int64_t s = d.front().second;
        const int64_t len = s - done;
        if (t <= len) return total + k * income * static_cast<double>(t);
        total += k * income * static_cast<double>(len);
        t -= len;
        done = s;
        d.erase(d.begin());
    }
    if (t > 0) total += static_cast<double>(t) * income;
    return total;
}

double OfflineMgr::GetWindowReward(int64_t t) const {
    // Without the speed boost, as the pools are paid (FactoryInfo::OffTimeGain).
    double income = 0.0;
    for (const auto& [id, f] : FactoryMgr::Instance().FactoryDic()) income += f->BaseSecondIncome();
    return income * static_cast<double>(t);
}

}  // namespace game
