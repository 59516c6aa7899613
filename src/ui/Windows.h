#pragma once

#include <string_view>

namespace game {

// Window classes known to the window manager by name. The full windows come with the interface;
// until then these carry the name and exclusivity group the manager needs.
struct LoadingWindow {
    static constexpr std::string_view WindowName = "LoadingWindow";
    static constexpr int Group = 0;
};
struct MainWindow {
    static constexpr std::string_view WindowName = "MainWindow";
    static constexpr int Group = 0;
};
struct TopDataWindow {
    static constexpr std::string_view WindowName = "TopDataWindow";
    static constexpr int Group = 0;
};
struct BattleWindow {
    static constexpr std::string_view WindowName = "BattleWindow";
    static constexpr int Group = 0;
};
struct GameOverWindow {
    static constexpr std::string_view WindowName = "GameOverWindow";
    static constexpr int Group = 0;
};

}  // namespace game
