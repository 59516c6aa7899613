#pragma once

#include <string_view>

#include "ui/MainWindow.h"
#include "ui/TopDataWindow.h"

namespace game {

// Windows the state switch opens that have no screen of their own yet: the manager knows them
// by name only (their templates are missing, so opening them is logged and does nothing).
struct BattleWindow {
    static constexpr std::string_view WindowName = "BattleWindow";
};
struct GameOverWindow {
    static constexpr std::string_view WindowName = "GameOverWindow";
};

}  // namespace game
