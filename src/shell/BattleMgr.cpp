/*
 * Resumes the offline manager before setting the state Launch::Update checks.
 */
#include "shell/BattleMgr.h"

#include "economy/OfflineMgr.h"

namespace game {

void BattleMgr::StartBattle() {
    OfflineMgr::Instance().OnPause(false);
    state = BattleState::Game;
}

}  // namespace game
