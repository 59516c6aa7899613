/*
 * Holds two callbacks in one shared state object and forwards toasts and window requests to them,
 * so callers need not know the window layer. Set replaces both at once; an empty function brings
 * back the log line for its call.
 */
#include "shell/UiBridge.h"

#include <string>

#include "platform/core/Log.h"
#include "shell/Singleton.h"

namespace game {
namespace {
struct UiBridgeState : Singleton<UiBridgeState> {
    UiBridge::TipFn tip;
    UiBridge::OpenFn open;
};
}  // namespace

void UiBridge::Set(TipFn tip, OpenFn open) {
    auto& s = UiBridgeState::Instance();
    s.tip = std::move(tip);
    s.open = std::move(open);
}

void UiBridge::ShowTip(std::string_view text) {
    const auto& tip = UiBridgeState::Instance().tip;
    if (tip)
        tip(text);
    else
        platform::Log::Info(std::string(text));
}

void UiBridge::OpenWindow(std::string_view name, int group) {
    const auto& open = UiBridgeState::Instance().open;
    if (open)
        open(name, group);
    else
        platform::Log::Warning("no window layer to open " + std::string(name));
}

}  // namespace game
