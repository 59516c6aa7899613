#pragma once

#include <string>
#include <string_view>

namespace game {

// The short self-closing message ("Not much cash" and the like).
class MsgTipWindow {
public:
    static constexpr std::string_view WindowName = "MsgTipWindow";
    static constexpr int Group = 0;

    // Formats nothing yet: shows the text as given.
    static void ShowTip(std::string_view titleStr);
    // The last text shown (tests and the console read it).
    static const std::string& LastTip();
};

}  // namespace game
