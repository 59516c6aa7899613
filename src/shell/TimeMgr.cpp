#include "shell/TimeMgr.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

#include "economy/FactoryMgr.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "progression/ProgressionEnums.h"
#include "services/AnalyticsEvents.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"

namespace game {

void TimeMgr::Init() {
    m_countDay = LocalSave::GetInt(COUNT_DAY_KEY, 0);
    m_countMinute = LocalSave::GetInt(COUNT_MINUTE_KEY, 0);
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

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const double seconds = platform::WallClock::Now();
    const double value = bflag ? seconds : seconds * 1000.0;
    return static_cast<int64_t>(std::nearbyint(value));
}

std::string TimeMgr::GetTimeDesc() {
    const std::time_t t = static_cast<std::time_t>(platform::WallClock::Now());
    std::tm local{};
    localtime_r(&t, &local);
    // "en-US" general date and long time: M/d/yyyy h:mm:ss AM
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, hour12, local.tm_min, local.tm_sec,
                       local.tm_hour < 12 ? "AM" : "PM");
}

}  // namespace game
