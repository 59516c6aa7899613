#include "progression/MissionData.h"

#include "config/RefMission.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"

namespace game {

MissionData::MissionData(const RefMission* ref) : refMission(ref) {
    m_state = SaveBounds::ReadEnum(SaveKey(), MissionState::Idle);
}

std::string MissionData::SaveKey() const {
    return std::string(MISSION_STATE_KEY) + std::to_string(refMission->MissionId);
}

void MissionData::SetState(MissionState state) {
    m_state = state;
    LocalSave::SetInt(SaveKey(), EnumValue(state));
}

}  // namespace game
