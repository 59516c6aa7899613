#include "progression/MissionInfo.h"

#include <cmath>

#include "config/RefMission.h"
#include "economy/CurrencyMgr.h"
#include "progression/FormatText.h"
#include "progression/MissionData.h"
#include "progression/MissionMgr.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"
#include "shell/ToolMgr.h"

namespace game {

MissionInfo::MissionInfo(int missionIndex) : MissionIndex(missionIndex) {
    RefreshData();
}

std::string MissionInfo::SlotKey(std::string_view prefix) const {
    return std::string(prefix) + std::to_string(MissionIndex);
}

std::string MissionInfo::CounterKey(MissionType type, int factor) {
    std::string key = EnumName(type);
    if (factor != 0) key += "_" + std::to_string(factor);
    return key;
}

void MissionInfo::SetDataID(int id) {
    m_dataID = id;
    LocalSave::SetInt(SlotKey(MISSION_DATA_ID_KEY), id);
}

// Table missions keep no progress of their own: it is their kind's shared counter.
void MissionInfo::SetCurValue(double value) {
    if (!std::isfinite(value))
        value = SaveBounds::SaturateMoney(SlotKey(MISSION_CUR_KEY), value, m_curValue);
    m_curValue = RoundHalfEven(value);
    if (!missionData) LocalSave::SetBigNumber(SlotKey(MISSION_CUR_KEY), m_curValue);
}

void MissionInfo::SetTargetValue(double value) {
    m_targetValue = RoundHalfEven(value);
    LocalSave::SetBigNumber(SlotKey(MISSION_TARGET_KEY), m_targetValue);
}

void MissionInfo::SetReward(int reward) {
    m_reward = reward;
    LocalSave::SetInt(SlotKey(MISSION_REWARD_KEY), reward);
}

void MissionInfo::SetType(MissionType type) {
    m_type = type;
    LocalSave::SetInt(SlotKey(MISSION_TYPE_KEY), EnumValue(type));
}

void MissionInfo::RefreshData() {
    m_dataID = LocalSave::GetInt(SlotKey(MISSION_DATA_ID_KEY), 0);
    missionData = m_dataID != 0 ? MissionMgr::Instance().GetMissionData(m_dataID) : nullptr;
    if (missionData) {
        const RefMission* ref = missionData->refMission;
        m_targetValue = ref->Condition;
        m_reward = ref->RewardValue;
        m_type = ref->MissionType;
        m_curValue = SaveBounds::ReadMoney(CounterKey(ref->MissionType, ref->FactorId));
    } else {
        m_targetValue = SaveBounds::ReadMoney(SlotKey(MISSION_TARGET_KEY));
        m_reward = SaveBounds::ReadInt(SlotKey(MISSION_REWARD_KEY), 0, 0, SaveBounds::MAX_COUNT);
        m_type = SaveBounds::ReadEnum(SlotKey(MISSION_TYPE_KEY), MissionType::Null);
        m_curValue = SaveBounds::ReadMoney(SlotKey(MISSION_CUR_KEY));
    }
}

void MissionInfo::SetData(MissionType type, double target, int reward) {
    // A generated mission replaces whatever row the slot still named.
    missionData = nullptr;
    if (m_dataID != 0) SetDataID(0);
    SetType(type);
    SetTargetValue(target);
    SetReward(reward);
    SetCurValue(0);
    RefreshData();
}

void MissionInfo::SetData(MissionData* data) {
    missionData = data;
    SetDataID(data->refMission->MissionId);
    SetCurValue(0);
    RefreshData();
}

void MissionInfo::AddValue(double value) {
    if (missionData) {
        const RefMission* ref = missionData->refMission;
        m_curValue = SaveBounds::ReadMoney(CounterKey(ref->MissionType, ref->FactorId));
    } else {
        SetCurValue(m_curValue + value);
    }
}

void MissionInfo::CompleteMission() {
    if (!CanComplete()) return;
    SetTargetValue(0);
    SetType(MissionType::Null);
    if (missionData) missionData->SetState(MissionState::Complete);
    missionData = nullptr;
    SetDataID(0);
    CurrencyMgr::Instance().AddDiamond(m_reward);
    SetReward(0);
    MissionMgr::Instance().MissionComplete(this);
    Send::SendMsg(SendType::MissionComplete, {int32_t{MissionIndex}});
}

std::string MissionInfo::GetDesc() const {
    if (missionData) return missionData->refMission->Desc;
    switch (m_type) {
        case MissionType::PlayTime:
            return "Play for {0}m";
        case MissionType::Earn:
            return "Earn {0} cash";
        case MissionType::Spend:
            return "Spend {0} cash";
        default:
            return "";
    }
}

std::string MissionInfo::GetShowDesc() const {
    const std::string target = ToolMgr::Instance().ACNum(m_targetValue, false, 3);
    if (missionData && missionData->refMission->FactorId != 0)
        return FormatText(GetDesc(), missionData->refMission->FactorId, target);
    return FormatText(GetDesc(), target);
}

}  // namespace game
