/*
 * Holds what one mission slot shows and stores, in two modes told apart by missionData. A
 * generated mission lives in the slot's own keys; a table mission takes target, reward and kind
 * from its row and progress from a counter shared by kind and factor. Both SetData forms store
 * first and then call RefreshData, which rebuilds the fields the same way as at construction.
 * MissionMgr fills the slots and reports progress through AddValue; CompleteMission empties a slot
 * and hands it back to be refilled.
 */
#include "progression/MissionInfo.h"

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "config/Records.h"
#include "config/RefMission.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "progression/FormatText.h"
#include "progression/MissionData.h"
#include "progression/MissionMgr.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"
#include "shell/ToolMgr.h"

namespace game {
namespace {
std::vector<std::tuple<int>> EachSlot() {
    std::vector<std::tuple<int>> out;
    for (int slot = 0; slot < MissionInfo::SLOT_COUNT; ++slot) out.emplace_back(slot);
    return out;
}

// Pairs every mission kind with each factor found in the mission table or among the factories. The
// set drops factors found in both, and 0 is skipped because it selects the plain key without a
// factor.
std::vector<std::tuple<MissionType, int>> EachFactorCounter() {
    std::set<int> factors;
    for (const RefMission* m : Records<RefMission>())
        if (m->FactorId != 0) factors.insert(m->FactorId);
    for (int32_t f : FactoryInfo::TableFactoryIDs())
        if (f != 0) factors.insert(f);
    std::vector<std::tuple<MissionType, int>> out;
    for (const auto& entry : EnumEntriesOf(MissionType{}))
        for (int factor : factors) out.emplace_back(entry.value, factor);
    return out;
}
}  // namespace

SaveKeyGroup& MissionInfo::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> MissionInfo::MISSION_DATA_ID_KEY{
    Keys(), "MissionDataID_{}",
    [](const int&) {
        std::vector<int32_t> ids = {0};
        for (const RefMission* m : Records<RefMission>()) ids.push_back(m->MissionId);
        return SaveRule::Members(std::move(ids));
    },
    EachSlot};
const SaveKey<int> MissionInfo::MISSION_CUR_KEY{Keys(), "MissionCur_{}", SaveRule::Money(),
                                                EachSlot};
const SaveKey<int> MissionInfo::MISSION_TARGET_KEY{Keys(), "MissionTarget_{}", SaveRule::Money(),
                                                   EachSlot};
const SaveKey<int> MissionInfo::MISSION_REWARD_KEY{Keys(), "MissionReward_{}", SaveRule::Count(),
                                                   EachSlot};
const SaveKey<int> MissionInfo::MISSION_TYPE_KEY{Keys(), "MissionType_{}",
                                                 SaveRule::Enum<MissionType>(), EachSlot};
const SaveKey<MissionType> MissionInfo::COUNTER_KEY{Keys(), "{}", SaveRule::Money(),
                                                    EachMember<MissionType>};
const SaveKey<MissionType, int> MissionInfo::FACTOR_COUNTER_KEY{Keys(), "{}_{}", SaveRule::Money(),
                                                                EachFactorCounter};

MissionInfo::MissionInfo(int missionIndex) : MissionIndex(missionIndex) {
    RefreshData();
}

// MissionMgr writes the counters and this class reads them through this one function, so both
// sides agree on the key.
std::string MissionInfo::CounterKey(MissionType type, int factor) {
    return factor == 0 ? COUNTER_KEY.Name(type) : FACTOR_COUNTER_KEY.Name(type, factor);
}

void MissionInfo::SetDataID(int id) {
    m_dataID = id;
    LocalSave::SetInt(MISSION_DATA_ID_KEY.Name(MissionIndex), id);
}

// Table missions keep no progress of their own: it is their kind's shared counter.
void MissionInfo::SetCurValue(double value) {
    if (!std::isfinite(value))
        value = SaveBounds::SaturateMoney(MISSION_CUR_KEY.Name(MissionIndex), value, m_curValue);
    m_curValue = RoundHalfEven(value);
    if (!missionData) LocalSave::SetBigNumber(MISSION_CUR_KEY.Name(MissionIndex), m_curValue);
}

void MissionInfo::SetTargetValue(double value) {
    m_targetValue = RoundHalfEven(value);
    LocalSave::SetBigNumber(MISSION_TARGET_KEY.Name(MissionIndex), m_targetValue);
}

void MissionInfo::SetReward(int reward) {
    m_reward = reward;
    LocalSave::SetInt(MISSION_REWARD_KEY.Name(MissionIndex), reward);
}

void MissionInfo::SetType(MissionType type) {
    m_type = type;
    LocalSave::SetInt(MISSION_TYPE_KEY.Name(MissionIndex), EnumValue(type));
}

void MissionInfo::RefreshData() {
    m_dataID = LocalSave::GetInt(MISSION_DATA_ID_KEY.Name(MissionIndex), 0);
    // A stored id with no matching row gives null here, and the slot then loads like a generated
    // one from its own keys.
    missionData = m_dataID != 0 ? MissionMgr::Instance().GetMissionData(m_dataID) : nullptr;
    if (missionData) {
        const RefMission* ref = missionData->refMission;
        m_targetValue = ref->Condition;
        m_reward = ref->RewardValue;
        m_type = ref->MissionType;
        m_curValue = SaveBounds::ReadMoney(CounterKey(ref->MissionType, ref->FactorId));
    } else {
        m_targetValue = SaveBounds::ReadMoney(MISSION_TARGET_KEY.Name(MissionIndex));
        m_reward = SaveBounds::Read(MISSION_REWARD_KEY, 0, MissionIndex);
        m_type = SaveBounds::ReadEnum(MISSION_TYPE_KEY.Name(MissionIndex), MissionType::Null);
        m_curValue = SaveBounds::ReadMoney(MISSION_CUR_KEY.Name(MissionIndex));
    }
}

void MissionInfo::SetData(MissionType type, double target, int reward) {
    // A generated mission replaces whatever row the slot still named.
    missionData = nullptr;
    // With the old id still stored, RefreshData below would find the row again and undo the
    // generated mission.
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
    // Only the field is zeroed here, since missionData is set; RefreshData then loads the counter,
    // so progress made earlier counts. With a counter at 7 and a Condition of 5 the mission is
    // collectable at once.
    SetCurValue(0);
    RefreshData();
}

void MissionInfo::AddValue(double value) {
    if (missionData) {
        const RefMission* ref = missionData->refMission;
        // MissionMgr updates its counters before calling this, so the row's progress is read again
        // and the value is not added.
        m_curValue = SaveBounds::ReadMoney(CounterKey(ref->MissionType, ref->FactorId));
    } else {
        SetCurValue(m_curValue + value);
    }
}

void MissionInfo::CompleteMission() {
    if (!CanComplete()) return;
    // A target of 0 marks the slot as empty: CanComplete turns false, so it cannot be collected
    // again until refilled, and MissionMgr::Init refills a slot that loads with it.
    SetTargetValue(0);
    // Null frees this kind for the refill, which passes over kinds still on offer.
    SetType(MissionType::Null);
    if (missionData) missionData->SetState(MissionState::Complete);
    missionData = nullptr;
    SetDataID(0);
    CurrencyMgr::Instance().AddDiamond(m_reward);
    SetReward(0);
    // The refill writes a new target, kind and reward into this same object, so paying and
    // clearing have to be finished before it.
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
    // A row with a factor gets it as {0} and the target as {1}; otherwise the target is {0}.
    if (missionData && missionData->refMission->FactorId != 0)
        return FormatText(GetDesc(), missionData->refMission->FactorId, target);
    return FormatText(GetDesc(), target);
}

}  // namespace game
