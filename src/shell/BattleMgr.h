#pragma once

#include <cstdint>

#include "shell/EnumNames.h"
#include "shell/Singleton.h"

namespace game {

#define GAME_BATTLESTATE_LIST(X) X(Wait, 0) X(Game, 1) X(Pause, 2) X(WaitRevive, 3) X(GameOver, 4)
GAME_ENUM(BattleState, int32_t, GAME_BATTLESTATE_LIST)

// Whether the per-frame economy runs: Wait until play starts, then Game for good.
class BattleMgr : public Singleton<BattleMgr> {
public:
    BattleState state = BattleState::Wait;

    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    // Pays the time away, then turns the per-frame economy on.
    void StartBattle();
};

}  // namespace game
