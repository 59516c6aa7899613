#include "shell/TimeMgr.h"

#include <fmt/format.h>

#include "config/ProgressionEnums.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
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

}  // namespace game
