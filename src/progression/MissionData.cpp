/*
 * Ties a mission table row to its state, read from the save on construction and written back by
 * SetState, so memory and save change together.
 */
#include "progression/MissionData.h"

#include "config/Records.h"
#include "config/RefMission.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"

namespace game {

SaveKeyGroup& MissionData::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> MissionData::MISSION_STATE_KEY{
    Keys(), "MissionState_{}", SaveRule::Enum<MissionState>(),
    [] { return EachRecord(&RefMission::MissionId); }};

MissionData::MissionData(const RefMission* ref) : refMission(ref) {
    // A mission without a stored state starts as Idle, which makes it a candidate for MissionMgr's
    // refill.
    m_state = SaveBounds::ReadEnum(StateKey(), MissionState::Idle);
}

std::string MissionData::StateKey() const {
    return MISSION_STATE_KEY.Name(refMission->MissionId);
}

void MissionData::SetState(MissionState state) {
    m_state = state;
    LocalSave::SetInt(StateKey(), EnumValue(state));
}

}  // namespace game
