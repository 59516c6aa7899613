#pragma once

#include <iosfwd>

#include "app/GameHost.h"

namespace game {

// Exit codes of the headless host besides 0 and 2 (a script line failed).
constexpr int kExitSaveInUse = 3;   // another process holds the save
constexpr int kExitSaveTooNew = 4;  // the save was written by a newer version of the game
constexpr int kExitSaveNotWritten = 5;  // the last commit of the save failed (a full disk)

// Boots the game without a window and runs the script, then --seconds, then the quit path.
// Returns the process exit code: 0, 2 when a script line fails, kExitSaveInUse or
// kExitSaveTooNew when the save refuses this run (nothing was read or written),
// kExitSaveNotWritten when the last commit failed.
int RunHeadless(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game
