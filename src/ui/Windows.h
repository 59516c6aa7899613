#pragma once

#include <string_view>

namespace game {

// Window classes known to the window manager by name. The full windows come with the interface;
// until then these carry the name and exclusivity group the manager needs.
struct LoadingWindow {
    static constexpr std::string_view WindowName = "LoadingWindow";
};
struct MainWindow {
    static constexpr std::string_view WindowName = "MainWindow";
};
struct TopDataWindow {
    static constexpr std::string_view WindowName = "TopDataWindow";
};
struct BattleWindow {
    static constexpr std::string_view WindowName = "BattleWindow";
};
struct GameOverWindow {
    static constexpr std::string_view WindowName = "GameOverWindow";
};

}  // namespace game
