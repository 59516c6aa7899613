#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/SaveKey.h"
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
    // The keys this model owns in the save: the factory, the world and the round played.
    static SaveKeyGroup& Keys();
    static const SaveKey<> CURRENT_FACTORY_ID_KEY;
    static const SaveKey<> CUR_WORLD_ID_KEY;
    static const SaveKey<> CUR_ROUND_KEY;
    // A round is offered while its last floor's build price, before its weights, stays below
    // 10^MAX_ROUND_EXPONENT: that leaves 28 powers of ten for the weights, every multiplier and
    // the piles before the double's end (1.8e308).
    static constexpr int MAX_ROUND_EXPONENT = 280;
    // The flyer's speed boost: the code's defaults (x3 for five minutes); the publisher settings
    // may change both (speedBoostMul, speedBoostSeconds).
    static constexpr float DEFAULT_BOOST_MUL = 3.f;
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

    // The end game: once the last world is complete its portal starts the next round of it, its
    // floors and research again from nothing, every figure of them a power of ten per floor of
    // the world higher (round 1 continues the curve where the world's last floor left it). 0 is
    // the first time through.
    int Round() const { return m_round; }
    // The last round offered (see MAX_ROUND_EXPONENT).
    int MaxRound() const { return m_maxRound; }
    // Powers of ten a round adds: the number of floor ids of the last world.
    int RoundStep() const { return m_roundStep; }
    // What the round multiplies the gains and prices of a world's floors and research by: 1 but
    // for the last world, 10^(RoundStep() x Round()) there.
    double RoundScale(int worldID) const;
    struct RoundLimits {
        int step = 0;
        int maxRound = 0;
    };
    // RoundStep() and MaxRound() as the loaded tables give them.
    static RoundLimits TableRounds();

    FactoryInfo* GetFactoryInfoFromID(int factoryID) const;
    FactoryInfo* GetCurrentFactory() const { return GetFactoryInfoFromID(m_curFactoryID); }
    bool IsCurrentChooseFactory(int factoryID) const { return factoryID == m_curFactoryID; }
    int GetWorldID(int factoryID) const;
    int GetNextFactoryID(bool isNext) const;
    FactoryInfo* GetNextFactory(bool isNext) const;
    bool IsShowNextWorld() const { return GetNextFactoryID(true) != 0; }
    bool IsShowPreWorld() const { return GetNextFactoryID(false) > 0 || InPortal; }
    bool IShowPortalworld() const;
    // There is a next world, or, at the last world, a next round.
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
    // The next round of the last world (EnterNextWorld there): every floor of its factories
    // back to unbuilt, its research back to level 0, the round saved, the first factory shown.
    void StartNextRound();
    void UnlockAll();
    const RefMap* GetCurrentMap() const { return GetMapFromID(m_curFactoryID); }
    const RefMap* GetMapFromID(int id) const;
    int GetUnlockFloorCount() const;
    bool IsLastFloorCanUnlock() const;
    static int GetStepLv(int lv, int& preLv, int& nextLv);

    void RefreshTotalPerSecondIncome();
    // Every factory's income per second and the game's, after the floors' figures changed
    // (research, a CEO, the speed boost starting or ending).
    void RefreshAllIncome();
    // The clock went back by `seconds`: every floor's build timer moves back with it.
    void ShiftStamps(int64_t seconds);
    bool HasIncome() const { return FactoriesPerSecondIncome > 0.0; }
    void TotalCollect();
    float GetBoostSpeedMul() const { return BoostOpen ? BoostMul : 1.f; }
    // Seconds left; research lengthens both timers (see MaxBoostTime/MaxCollectTime).
    int GetCollectTime() const;
    int GetBoostTime() const;
    float MaxBoostTime() const { return boostLength + extraBoostTime; }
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
    float BoostMul = DEFAULT_BOOST_MUL;
    float boostLength = MAX_BOOST_TIME;  // seconds, before research
    bool BoostOpen = false;
    bool AutoCollect = false;
    double FactoriesPerSecondIncome = 0.0;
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
    void InitRounds();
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
    int m_round = 0;
    int m_maxRound = 0;
    int m_roundStep = 0;
    const RefWorld* m_refWorld = nullptr;
    std::vector<std::pair<int, std::unique_ptr<FactoryInfo>>> factoryDic;
};

}  // namespace game
