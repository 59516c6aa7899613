#pragma once

#include <cstdint>

#include "shell/EnumNames.h"
#include "shell/Singleton.h"

namespace game {

#define GAME_GAMESTATE_LIST(X) X(None, 0) X(Loading, 1) X(Main, 2) X(Battle, 3) X(GameOver, 4)
GAME_ENUM(GameState, int32_t, GAME_GAMESTATE_LIST)

// Coarse state of the game; each state decides which windows are shown.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};

}  // namespace game
