#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "config/ProgressionEnums.h"
#include "progression/MissionInfo.h"
#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class MissionData;

// The three mission slots, the table missions' states and the shared progress counters.
class MissionMgr : public Singleton<MissionMgr> {
public:
    MissionMgr();
    ~MissionMgr() override;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    MissionInfo* GetMissionInfo(int index) const;
    MissionData* GetMissionData(int missionID) const;
    // Refills one slot: the first Idle table row if its kind is not on offer, else a generated one.
    void SetMissionInfo(MissionInfo* info);
    // A generated mission of `type` with the draw k (1-4), its target from the current income.
    void GenerateMission(MissionInfo* info, MissionType type, int k);
    // After a collection: refill that slot, then every empty slot.
    void MissionComplete(MissionInfo* info);
    // Recounts the collectable slots; announces a change.
    void RefreshMissionTip();
    // The collect button of a mission row: only a collectable slot; flies the diamonds and
    // collects. True when collected.
    bool CollectMission(int index, const glm::vec3& from = glm::vec3(0.f));

    int CompleteCount() const { return m_completeCount; }
    const std::vector<std::unique_ptr<MissionInfo>>& CurMissionList() const {
        return m_curMissionList;
    }
    const std::vector<std::unique_ptr<MissionData>>& missionDataList() const {
        return m_missionDataList;
    }
    // Missions collected since start-up (not stored).
    int CollectedCount() const { return m_collectedCount; }

    const int maxSelectMission = MissionInfo::SLOT_COUNT;
    const std::array<MissionType, 3> randomTypeList{MissionType::PlayTime, MissionType::Earn,
                                                    MissionType::Spend};

private:
    void OnMissionValueAdd(Payload objs);
    bool TypeOnOffer(MissionType type) const;

    int m_completeCount = 0;
    int m_collectedCount = 0;
    std::vector<std::unique_ptr<MissionInfo>> m_curMissionList;
    std::vector<std::unique_ptr<MissionData>> m_missionDataList;
};

}  // namespace game
