#include "app/StateDump.h"

#include "app/GameHost.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "shell/BattleMgr.h"
#include "shell/GameStateMgr.h"
#include "shell/Launch.h"
#include "ui/WindowMgr.h"

namespace game {

nlohmann::json BuildStateDump(GameHost& /*host*/) {
    nlohmann::json j;
    j["frame"] = platform::Time::frameCount();
    j["gameTime"] = platform::Time::time();
    j["wallClock"] = platform::WallClock::Now();
    j["gameState"] = EnumName(GameStateMgr::Instance().curState);
    j["battleState"] = EnumName(BattleMgr::Instance().state);
    j["openWindows"] = WindowMgr::Instance().openList();
    // Model state exists once start-up has run the managers' Init.
    if (Launch::HasInstance() && Launch::Instance().started()) {
        AddEconomyDump(j);
        AddProgressionDump(j);
    }
    return j;
}

}  // namespace game
