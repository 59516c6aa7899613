#include "ui/UiRegistry.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/GameWindows.h"
#include "ui/MsgTipWindow.h"
#include "ui/SafeAdapt.h"
#include "ui/WindowInfo.h"

namespace game {

void RegisterUiComponents() {
    auto& r = platform::ComponentRegistry::Global();
    r.Register<WindowInfo>("WindowInfo");
    // A window without code of its own (the loading screen).
    r.Register<BaseWindow>("BaseWindow");
    r.Register<SafeAdapt>("SafeAdapt");
    r.Register<MsgTipWindow>("MsgTipWindow");
    RegisterGameWindows();
}

}  // namespace game
