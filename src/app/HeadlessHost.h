#pragma once

#include <iosfwd>

#include "app/GameHost.h"
#include "app/HostStart.h"

namespace game {

// Boots the game without a window and runs the script, then --seconds, then the quit path.
// Returns the process exit code: 0, 2 when a script line fails, kExitSaveInUse or
// kExitSaveTooNew when the save refuses this run (nothing was read or written),
// kExitSaveNotWritten when the last commit failed.
int RunHeadless(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game
