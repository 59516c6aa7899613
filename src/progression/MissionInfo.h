#pragma once

#include <string>
#include <string_view>

#include "config/ProgressionEnums.h"
#include "shell/SaveKey.h"

namespace game {

class MissionData;

// One of the three mission slots: a table mission (missionData set) or a generated one.
class MissionInfo {
public:
    // Mission slots on offer.
    static constexpr int SLOT_COUNT = 3;
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each slot's row id (0: a generated mission), progress, target, reward and kind, by the
    // slot's index.
    static const SaveKey<int> MISSION_DATA_ID_KEY;
    static const SaveKey<int> MISSION_CUR_KEY;
    static const SaveKey<int> MISSION_TARGET_KEY;
    static const SaveKey<int> MISSION_REWARD_KEY;
    static const SaveKey<int> MISSION_TYPE_KEY;
    // The shared progress of a mission kind ("UnlockFactory"), and of a kind for one factor
    // ("ReachFloor_2"): a factory or a table mission's FactorId.
    static const SaveKey<MissionType> COUNTER_KEY;
    static const SaveKey<MissionType, int> FACTOR_COUNTER_KEY;

    // Loads the slot from its keys.
    explicit MissionInfo(int missionIndex);

    // Generated mission: stores type, target (rounded), reward and progress 0, then reloads.
    void SetData(MissionType type, double target, int reward);
    // Table mission: the row goes into the slot (its id stored), progress from its counter.
    void SetData(MissionData* data);
    // Reloads target, reward, type and progress from the row or the slot keys.
    void RefreshData();
    // Progress report of this slot's kind.
    void AddValue(double value);
    bool CanComplete() const { return m_targetValue > 0 && m_curValue >= m_targetValue; }
    // Collects: empties the slot, pays the diamonds and has the manager refill it.
    void CompleteMission();
    // The description pattern ("Earn {0} cash" or the row's Desc).
    std::string GetDesc() const;
    // The description as the mission row shows it, the target in big-number text.
    std::string GetShowDesc() const;

    int DataID() const { return m_dataID; }
    double CurValue() const { return m_curValue; }
    double TargetValue() const { return m_targetValue; }
    int Reward() const { return m_reward; }
    MissionType Type() const { return m_type; }

    // The shared progress key of a mission kind and factor ("ReachFloor_2", "ReachFloorAny").
    static std::string CounterKey(MissionType type, int factor);

    const int MissionIndex;
    MissionData* missionData = nullptr;

private:
    void SetDataID(int id);
    void SetCurValue(double value);
    void SetTargetValue(double value);
    void SetReward(int reward);
    void SetType(MissionType type);

    int m_dataID = 0;
    double m_curValue = 0.0;
    double m_targetValue = 0.0;
    int m_reward = 0;
    MissionType m_type = MissionType::Null;
};

}  // namespace game
