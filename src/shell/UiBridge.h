#pragma once

#include <functional>
#include <string_view>

namespace game {

// The two things the models ask of the interface: a short toast and opening a window by name.
// Start-up points them at the window layer; unset, the toast is only logged and no window opens.
class UiBridge {
public:
    using TipFn = std::function<void(std::string_view)>;
    using OpenFn = std::function<void(std::string_view name, int group)>;

    static void Set(TipFn tip, OpenFn open);
    static void ShowTip(std::string_view text);
    static void OpenWindow(std::string_view name, int group);
};

}  // namespace game
