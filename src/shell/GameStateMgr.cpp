/*
 * Changes the game state by closing window groups and opening the windows of the new state.
 * Entering Main also starts the economy.
 */
#include "shell/GameStateMgr.h"

#include "shell/BattleMgr.h"
#include "ui/WindowMgr.h"
#include "ui/Windows.h"

namespace game {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) {
        platform::Log::Error("The Same State, Please Check Code");
        return;
    }
    // Both fields change before any window closes or opens, so code run by those calls sees the
    // new state.
    preState = curState;
    curState = state;
    auto& windows = WindowMgr::Instance();
    // Group numbers match the GameState values, 0 to 4, so adding a state extends this loop.
    for (int g = 0; g < static_cast<int>(EnumCount<GameState>()); ++g) windows.CloseGroupWindow(g);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            windows.OpenWindow<LoadingWindow>();
            break;
        case GameState::Main:
            windows.OpenWindow<MainWindow>();
            windows.OpenWindow<TopDataWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::Battle:
            windows.OpenWindow<BattleWindow>();
            break;
        case GameState::GameOver:
            windows.OpenWindow<GameOverWindow>();
            break;
        default:
            platform::Log::Error("Undefined:" + EnumName(state));
            break;
    }
}

}  // namespace game
