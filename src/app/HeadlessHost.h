#pragma once

#include <iosfwd>

#include "app/GameHost.h"

namespace game {

// Boots the game without a window and runs the script, then --seconds, then the quit path.
// Returns the process exit code: 0, 2 when a script line fails, 3 when another process holds
// the save.
int RunHeadless(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game
