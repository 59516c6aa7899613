/*
 * Keeps the play-time counters and the latest wall second seen. Each Update follows the wall clock
 * first, then gathers frame time while there is income; a full minute is saved, reported to the
 * missions and logged. Clock checks do nothing until InitClock has loaded the saved second.
 */
#include "shell/TimeMgr.h"

#include <fmt/format.h>

#include "config/ProgressionEnums.h"
#include "economy/BoostMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/OfflineMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/AnalyticsEvents.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& TimeMgr::Keys() {
    // Built on first call, so the group exists before the static keys below use it.
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> TimeMgr::COUNT_MINUTE_KEY{Keys(), "CountMinute", SaveRule::Count()};
const SaveKey<> TimeMgr::COUNT_DAY_KEY{Keys(), "CountDay", SaveRule::Count()};
const SaveKey<> TimeMgr::LAST_SEEN_TIME_KEY{Keys(), "LastSeenTime", SaveRule::Stamp()};

void TimeMgr::Init() {
    m_countDay = SaveBounds::Read(COUNT_DAY_KEY, 0);
    m_countMinute = SaveBounds::Read(COUNT_MINUTE_KEY, 0);
}

void TimeMgr::InitClock() {
    m_latestSeen = SaveBounds::ReadStamp(LAST_SEEN_TIME_KEY.Name());
    m_clockLoaded = true;
}

void TimeMgr::CheckClock() {
    if (!m_clockLoaded) return;
    // WallStamp, because GetTimeStamp never reads below m_latestSeen and would hide a step back.
    const int64_t now = WallStamp();
    if (now == m_latestSeen) return;
    if (now < m_latestSeen) {
        const int64_t back = m_latestSeen - now;
        platform::Log::Warning(fmt::format(
            "the wall clock went back {} s; the game's timers resume where they were", back));
        // With 1000 seen and 940 read, stamps move back 60 s and the mark drops to 940, so a
        // timer's elapsed time is unchanged.
        ShiftStamps(back);
    }
    m_latestSeen = now;
    LocalSave::SetTimeStamp(LAST_SEEN_TIME_KEY.Name(), now);
}

void TimeMgr::ShiftStamps(int64_t seconds) {
    FactoryMgr::Instance().ShiftStamps(seconds);
    BoostMgr::Instance().ShiftStamps(seconds);
    OfflineMgr::Instance().ShiftStamps(seconds);
}

void TimeMgr::SetCountMinute(int minutes) {
    m_countMinute = minutes;
    LocalSave::SetInt(COUNT_MINUTE_KEY.Name(), minutes);
}

void TimeMgr::SetCountDay(int days) {
    m_countDay = days;
    LocalSave::SetInt(COUNT_DAY_KEY.Name(), days);
}

void TimeMgr::Update() {
    CheckClock();
    if (FactoryMgr::Instance().FactoriesPerSecondIncome == 0.0) return;
    countTime += platform::Time::deltaTime();
    if (countTime < 60.f) return;
    // Time beyond 60 s is dropped, so one long frame counts a single minute.
    countTime = 0.f;
    SetCountMinute(m_countMinute + 1);
    Send::SendMsg(SendType::MissionValueAdd, {MissionType::PlayTime, 1.0, int32_t{0}});
    LogEvent();
}

void TimeMgr::LogEvent() {
    platform::Log::Info(fmt::format("【log】day :{},minute : {}", m_countDay, m_countMinute));
    if (m_countDay <= 1 && m_countMinute <= 100) AnalyticsEvents::NewMinute(m_countMinute);
}

}  // namespace game
