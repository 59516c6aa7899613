#pragma once

#include "config/ProgressionEnums.h"
#include "shell/SaveKey.h"

namespace game {

class AchievementInfo;
class RefAchievement;

// One achievement with its persistent count and state.
class AchievementData {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each achievement's count and state, by the row's Index.
    static const SaveKey<int> CUR_VALUE_KEY;
    static const SaveKey<int> STATE_KEY;

    AchievementData(AchievementInfo* achInfo, const RefAchievement* refAchievement);

    int CurValue() const { return m_curValue; }
    AchievementState State() const { return m_state; }
    void SetState(AchievementState state);

    // Counts one production event; true when the count has just reached the requirement.
    void AddValue(AchievementType type, int productID, int value);
    bool CanComplete() const;
    void Complete();
    void Skip();
    // The end game's next round: counting again from nothing.
    void Restart();
    float GetProgress() const;
    int GetCondition() const;
    void SaveData() const;

    AchievementInfo* achInfo;
    const RefAchievement* refAchievement;

private:
    int m_curValue = 0;
    AchievementState m_state = AchievementState::Doing;
};

}  // namespace game
