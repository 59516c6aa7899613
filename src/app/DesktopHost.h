#pragma once

#include <iosfwd>

#include "app/GameHost.h"

namespace game {

// Opens the desktop window (portrait, 540x960 unless --size says otherwise) and runs the game
// in it until the window closes; a --script runs first, one line at a time, beside the window.
// Returns 0, 2 without a display (or when a script line fails), 3 when another process holds the
// save.
int RunDesktop(const HostOptions& options, std::ostream& out, std::ostream& err);

}  // namespace game
