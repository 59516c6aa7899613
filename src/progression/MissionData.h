#pragma once

#include <string>

#include "config/ProgressionEnums.h"

namespace game {

class RefMission;

// One row of the mission table with its persistent state.
class MissionData {
public:
    static constexpr std::string_view MISSION_STATE_KEY = "MissionState_";

    explicit MissionData(const RefMission* refMission);

    MissionState State() const { return m_state; }
    // Stored at once under "MissionState_" + MissionId.
    void SetState(MissionState state);

    const RefMission* refMission;

private:
    std::string SaveKey() const;
    MissionState m_state = MissionState::Idle;
};

}  // namespace game
