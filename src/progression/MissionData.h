#pragma once

#include <string>

#include "config/ProgressionEnums.h"
#include "shell/SaveKey.h"

namespace game {

class RefMission;

// One row of the mission table with its persistent state.
class MissionData {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each table mission's state, by its MissionId.
    static const SaveKey<int> MISSION_STATE_KEY;

    explicit MissionData(const RefMission* refMission);

    MissionState State() const { return m_state; }
    // Stored at once under MISSION_STATE_KEY.
    void SetState(MissionState state);

    const RefMission* refMission;

private:
    std::string StateKey() const;
    MissionState m_state = MissionState::Idle;
};

}  // namespace game
