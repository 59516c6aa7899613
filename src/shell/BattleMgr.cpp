#include "shell/BattleMgr.h"

namespace game {

void BattleMgr::StartBattle() {
    state = BattleState::Game;
}

}  // namespace game
