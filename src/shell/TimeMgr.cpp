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

void TimeMgr::Init() {
    m_countDay = SaveBounds::ReadInt(COUNT_DAY_KEY, 0, 0, SaveBounds::MAX_COUNT);
    m_countMinute = SaveBounds::ReadInt(COUNT_MINUTE_KEY, 0, 0, SaveBounds::MAX_COUNT);
}

void TimeMgr::InitClock() {
    m_latestSeen = SaveBounds::ReadStamp(LAST_SEEN_TIME_KEY);
    m_clockLoaded = true;
}

void TimeMgr::CheckClock() {
    if (!m_clockLoaded) return;
    const int64_t now = WallStamp();
    if (now == m_latestSeen) return;
    if (now < m_latestSeen) {
        const int64_t back = m_latestSeen - now;
        platform::Log::Warning(fmt::format(
            "the wall clock went back {} s; the game's timers resume where they were", back));
        ShiftStamps(back);
    }
    m_latestSeen = now;
    LocalSave::SetTimeStamp(LAST_SEEN_TIME_KEY, now);
}

void TimeMgr::ShiftStamps(int64_t seconds) {
    FactoryMgr::Instance().ShiftStamps(seconds);
    BoostMgr::Instance().ShiftStamps(seconds);
    OfflineMgr::Instance().ShiftStamps(seconds);
}

void TimeMgr::SetCountMinute(int minutes) {
    m_countMinute = minutes;
    LocalSave::SetInt(COUNT_MINUTE_KEY, minutes);
}

void TimeMgr::SetCountDay(int days) {
    m_countDay = days;
    LocalSave::SetInt(COUNT_DAY_KEY, days);
}

void TimeMgr::Update() {
    CheckClock();
    if (FactoryMgr::Instance().FactorysPerSecondIncome == 0.0) return;
    countTime += platform::Time::deltaTime();
    if (countTime < 60.f) return;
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
