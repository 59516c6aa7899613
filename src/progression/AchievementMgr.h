#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class AchievementData;
class AchievementInfo;

// Achievements grouped by world; production events count towards the current world's.
class AchievementMgr : public Singleton<AchievementMgr> {
public:
    AchievementMgr();
    ~AchievementMgr() override;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    float GetProfit(int worldID) const;
    std::vector<AchievementData*> GetDataList() const;
    int GetCanCompleteCount() const;
    void SaveData() const;
    void Skip(int worldID);
    // The end game's next round of a world: its achievements to earn again, its multiplier gone.
    void RestartWorld(int worldID);
    AchievementInfo* GetInfo(int worldID) const;
    // Every achievement in table order.
    std::vector<AchievementData*> AllData() const;

private:
    void OnSaveGame(Payload) { SaveData(); }
    void OnWorldChange(Payload);
    void OnAddAchievement(Payload objs);

    std::vector<std::pair<int, std::unique_ptr<AchievementInfo>>> infoDic;
};

}  // namespace game
