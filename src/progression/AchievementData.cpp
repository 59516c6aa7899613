#include "progression/AchievementData.h"

#include <fmt/format.h>

#include "config/Records.h"
#include "config/RefAchievement.h"
#include "progression/AchievementInfo.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {
namespace {
std::vector<std::tuple<int>> EachAchievement() {
    return EachRecord(&RefAchievement::Index);
}
}  // namespace

SaveKeyGroup& AchievementData::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> AchievementData::CUR_VALUE_KEY{Keys(), "AchievementCurValue_{}",
                                                  SaveRule::Count(), EachAchievement};
const SaveKey<int> AchievementData::STATE_KEY{Keys(), "AchievementState_{}",
                                              SaveRule::Enum<AchievementState>(), EachAchievement};

AchievementData::AchievementData(AchievementInfo* info, const RefAchievement* ref)
    : achInfo(info), refAchievement(ref) {
    m_curValue = SaveBounds::Read(CUR_VALUE_KEY, 0, ref->Index);
    m_state = SaveBounds::ReadEnum(STATE_KEY.Name(ref->Index), AchievementState::Doing);
}

void AchievementData::SetState(AchievementState state) {
    m_state = state;
    LocalSave::SetInt(STATE_KEY.Name(refAchievement->Index), EnumValue(state));
}

int AchievementData::GetCondition() const {
    return static_cast<int>(static_cast<float>(refAchievement->Condition) *
                            refAchievement->Difficulty);
}

void AchievementData::AddValue(AchievementType type, int productID, int value) {
    if (refAchievement->AchievementType != type) return;
    if (refAchievement->ProductID != productID && refAchievement->ProductID != 0) return;
    if (m_state != AchievementState::Doing || m_curValue >= GetCondition()) return;
    m_curValue += value;
    if (m_state == AchievementState::Doing && m_curValue >= GetCondition())
        Send::SendMsg(SendType::AchievementCanComplete);
}

bool AchievementData::CanComplete() const {
    return m_state == AchievementState::Doing && m_curValue >= GetCondition();
}

void AchievementData::Complete() {
    if (!CanComplete()) return;
    SetState(AchievementState::Complete);
    if (achInfo) achInfo->RefreshProfit();
}

void AchievementData::Restart() {
    m_curValue = 0;
    SaveData();
    SetState(AchievementState::Doing);
}

void AchievementData::Skip() {
    SetState(AchievementState::Skip);
}

float AchievementData::GetProgress() const {
    const int condition = GetCondition();
    return condition > 0 ? static_cast<float>(m_curValue) / static_cast<float>(condition) : 1.f;
}

void AchievementData::SaveData() const {
    LocalSave::SetInt(CUR_VALUE_KEY.Name(refAchievement->Index), m_curValue);
}

}  // namespace game
