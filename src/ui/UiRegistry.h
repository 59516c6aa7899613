#pragma once

namespace game {

// Registers the game's interface component types (windows, panels, helpers) in the template
// registry. Runs when the window manager is made; safe to call again.
void RegisterUiComponents();

}  // namespace game
