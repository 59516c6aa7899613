#pragma once

namespace game {

// Registers the component types of the game's windows (research, CEOs, missions, shop, ...)
// so that their templates can carry them.
void RegisterGameWindows();

}  // namespace game
