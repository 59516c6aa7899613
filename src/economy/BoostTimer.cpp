/*
 * Times one boost kind against the wall clock using two saved moments: its end, and a last stamp
 * set on save, on quit or when the boost restarts. AddTime moves the end, Update rechecks it at
 * intervals, and CountTime switches the boost on or off and announces the time left. Adding time
 * and expiring both make the manager recompute its total multiplier.
 */
#include "economy/BoostTimer.h"

#include <algorithm>

#include "config/Records.h"
#include "config/RefBoost.h"
#include "economy/BoostMgr.h"
#include "platform/core/Time.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"
#include "shell/TimeMgr.h"

namespace game {

SaveKeyGroup& BoostTimer::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<BoostType> BoostTimer::TOTAL_TIME_KEY{Keys(), "BoostTotalTime_{}", SaveRule::Stamp(),
                                                    EachMember<BoostType>};
const SaveKey<BoostType> BoostTimer::LAST_TIME_KEY{Keys(), "BoostLastTime_{}", SaveRule::Stamp(),
                                                   EachMember<BoostType>};

BoostTimer::BoostTimer(BoostType t) : type(t) {
    // The first row of this kind supplies the multiple and icon; without one the multiple stays 1.
    for (const RefBoost* r : Records<RefBoost>()) {
        if (r->BoostType == type) {
            multiple = r->Multiple;
            iconStr = r->IconStr;
            break;
        }
    }
    m_totalTime = SaveBounds::ReadStamp(TOTAL_TIME_KEY.Name(type));
    m_lastTime = SaveBounds::ReadStamp(LAST_TIME_KEY.Name(type));
    // inUse is still false here, so an expired boost does not call into the manager during
    // construction.
    CountTime();
}

void BoostTimer::SetTotalTime(int64_t t) {
    m_totalTime = t;
    LocalSave::SetTimeStamp(TOTAL_TIME_KEY.Name(type), t);
}

void BoostTimer::SetLastTime(int64_t t) {
    m_lastTime = t;
    LocalSave::SetTimeStamp(LAST_TIME_KEY.Name(type), t);
}

void BoostTimer::CountTime() {
    const int64_t now = TimeMgr::GetTimeStamp(true);
    if (now >= m_totalTime) {
        if (inUse) {
            inUse = false;
            BoostMgr::Instance().SetTotalMul();
        }
    } else {
        inUse = true;
    }
    OffestTime = m_totalTime - now;
    Send::SendMsg(SendType::BoostTime, {type, OffestTime, multiple});
}

void BoostTimer::Update() {
    if (!inUse) return;
    curTime += platform::Time::deltaTime();
    if (curTime >= refreshTime) {
        curTime = 0.f;
        CountTime();
    }
}

void BoostTimer::AddTime(int64_t addTime) {
    const int64_t now = TimeMgr::GetTimeStamp(true);
    // An expired boost restarts from now: with now 1000 and end 400, adding 60 gives 1060. One
    // running until 1200 would end at 1260.
    if (now >= m_totalTime) {
        SetTotalTime(now);
        SetLastTime(now);
    }
    SetTotalTime(SaveBounds::AddStamp(m_totalTime, addTime));
    // Set before SetTotalMul, which counts only running timers.
    inUse = true;
    BoostMgr::Instance().SetTotalMul();
}

void BoostTimer::QuitGame() {
    SetLastTime(TimeMgr::GetTimeStamp(true));
}

// An end of 50 moved back by 80 becomes 1, not -30.
void BoostTimer::ShiftStamps(int64_t seconds) {
    // 0 stays "never set"; a set moment stays set.
    if (m_totalTime != 0) SetTotalTime(std::max<int64_t>(1, m_totalTime - seconds));
    if (m_lastTime != 0) SetLastTime(std::max<int64_t>(1, m_lastTime - seconds));
}

// Time left at the last stamp; 0 when never stamped or already expired by then.
int64_t BoostTimer::GetChange() const {
    return m_lastTime != 0 && m_lastTime < m_totalTime ? m_totalTime - m_lastTime : 0;
}

}  // namespace game
