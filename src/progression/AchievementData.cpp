#include "progression/AchievementData.h"

#include <fmt/format.h>

#include "config/RefAchievement.h"
#include "progression/AchievementInfo.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {
namespace {
std::string ValueKey(int index) {
    return fmt::format("AchievementCurValue_{0}", index);
}
std::string StateKey(int index) {
    return fmt::format("AchievementState_{0}", index);
}
}  // namespace

AchievementData::AchievementData(AchievementInfo* info, const RefAchievement* ref)
    : achInfo(info), refAchievement(ref) {
    m_curValue = SaveBounds::ReadInt(ValueKey(ref->Index), 0, 0, SaveBounds::MAX_COUNT);
    m_state = SaveBounds::ReadEnum(StateKey(ref->Index), AchievementState::Doing);
}

void AchievementData::SetState(AchievementState state) {
    m_state = state;
    LocalSave::SetInt(StateKey(refAchievement->Index), EnumValue(state));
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
    LocalSave::SetInt(ValueKey(refAchievement->Index), m_curValue);
}

}  // namespace game
