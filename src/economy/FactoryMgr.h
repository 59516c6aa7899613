#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class FactoryInfo;
class RefMap;
class RefWorld;

// Root of the economy: factories, the current world and factory, production each frame, the speed
// boost and the auto-collector, and the total income per second.
class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr std::string_view CURRENT_FACTORY_ID_KEY = "CURRENT_FACTORY_ID_KEY";
    static constexpr std::string_view CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr float MAX_BOOST_TIME = 300.f;
    static constexpr float MAX_COLLEC_TIME = 600.f;
    static constexpr std::array<int, 5> floorStepList{1, 5, 10, 15, 25};

    FactoryMgr();
    ~FactoryMgr() override;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    void Update();

    int CurFactoryID() const { return m_curFactoryID; }
    void SetCurFactoryID(int id);
    int CurWorldID() const { return m_curWorldID; }
    void SetCurWorldID(int id);
    const RefWorld* refWorld() const { return m_refWorld; }

    FactoryInfo* GetFacotryInfoFromID(int factoryID) const;
    FactoryInfo* GetCurrentFactory() const { return GetFacotryInfoFromID(m_curFactoryID); }
    bool IsCurrntChooseFactory(int factoryID) const { return factoryID == m_curFactoryID; }
    int GetWorldID(int factoryID) const;
    int GetNextFactoryID(bool isNext) const;
    FactoryInfo* GetNextFactory(bool isNext) const;
    bool IsShowNextWorld() const { return GetNextFactoryID(true) != 0; }
    bool IsShowPreWorld() const { return GetNextFactoryID(false) > 0 || InPortal; }
    bool IShowPortalworld() const;
    bool IsCanPortal() const;
    // The main screen's portal button: shown when the publisher settings open the portal and
    // IShowPortalworld() holds; with the portal closed it stays hidden.
    static bool PortalOpen();
    bool IsShowPortalButton() const { return PortalOpen() && IShowPortalworld(); }
    // Every factory of the current world has all its floors built (the new world's enter button).
    bool IsWorldComplete() const;
    // The portal button followed by the new-world window's enter button, without the views:
    // enters the next world when the button is shown and the world is complete.
    bool EnterPortal();
    int GetPortalID() const;
    int GetPointCount() const;
    bool IsFactoryInfoComplete(int index) const;
    void EnterNextWorld();
    void UnlockAll();
    const RefMap* GetCurrentMap() const { return GetMapFromID(m_curFactoryID); }
    const RefMap* GetMapFromID(int id) const;
    int GetUnlcokFloorCount() const;
    bool IsLastFloorCanUnlock() const;
    static int GetStepLv(int lv, int& preLv, int& nextLv);

    void RefreshTotalPerSecondIncome();
    // Every factory's income per second and the game's, after the floors' figures changed
    // (research, a CEO, the speed boost starting or ending).
    void RefreshAllIncome();
    // The clock went back by `seconds`: every floor's build timer moves back with it.
    void ShiftStamps(int64_t seconds);
    bool HasIncome() const { return FactorysPerSecondIncome > 0.0; }
    void TotalCollect();
    float GetBoostSpeedMul() const { return BoostOpen ? BoostMul : 1.f; }
    // Seconds left; research lengthens both timers (see MaxBoostTime/MaxCollectTime).
    int GetCollectTime() const;
    int GetBoostTime() const;
    float MaxBoostTime() const { return MAX_BOOST_TIME + extraBoostTime; }
    float MaxCollectTime() const { return MAX_COLLEC_TIME + extraAutoTime; }
    void RefreshProfit();
    void OpenBoost();
    void OpenAutoCollect();

    // Factories in the order their ids first appear in the floor table.
    const std::vector<std::pair<int, std::unique_ptr<FactoryInfo>>>& FactoryDic() const {
        return factoryDic;
    }

    // The portal's view of the next world is open (the portal button); the model's own state,
    // with or without a world view to show it. Each sends ShowPortal / HidePortal for the view.
    bool InPortal = false;
    void OpenPortal();
    void LeavePortal();
    float BoostMul = 3.f;
    bool BoostOpen = false;
    bool AutoCollect = false;
    double FactorysPerSecondIncome = 0.0;
    float collectTime = 0.f;
    float lastCollectTime = 0.f;
    float offsetCollectTime = 1.f;
    float boostTime = 0.f;
    int maxWorldID = 0;
    float extraAutoTime = 0.f;
    float extraBoostTime = 0.f;

private:
    void InitRefWorld();
    void InitDic();
    bool InCurrentWorld(int factoryID) const;
    void UpdateInfo();
    void UpdateBoost();
    void UpdateAutoCollect();

    void OnSaveGame(Payload);
    void OnOpenBoost(Payload) { OpenBoost(); }
    void OnCEOUpgrade(Payload);
    void OnUpgradeRefresh(Payload) { RefreshProfit(); }
    void OnOfflineTimeGain(Payload objs);
    void OnOpenAutoCollect(Payload) { OpenAutoCollect(); }
    void OnTrySetTotalSecondIncome(Payload) { RefreshTotalPerSecondIncome(); }
    void OnAchievementProfitChange(Payload) { RefreshProfit(); }

    int m_curFactoryID = 1;
    int m_curWorldID = 100;
    const RefWorld* m_refWorld = nullptr;
    std::vector<std::pair<int, std::unique_ptr<FactoryInfo>>> factoryDic;
};

}  // namespace game
