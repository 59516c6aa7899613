/*
 * Ties the type names used in templates to component classes: the string given to `Register` is
 * the key and the template argument the class behind it. The types listed here go in first, then
 * `RegisterGameWindows` is called for the rest.
 */
#include "ui/UiRegistry.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/AnimText.h"
#include "ui/FlyRewardWindow.h"
#include "ui/GameWindows.h"
#include "ui/MainWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/SafeAdapt.h"
#include "ui/TopDataWindow.h"
#include "ui/WindowInfo.h"

namespace game {

void RegisterUiComponents() {
    auto& r = platform::ComponentRegistry::Global();
    r.Register<WindowInfo>("WindowInfo");
    // A window without code of its own (the loading screen).
    r.Register<BaseWindow>("BaseWindow");
    r.Register<SafeAdapt>("SafeAdapt");
    r.Register<MsgTipWindow>("MsgTipWindow");
    r.Register<MainWindow>("MainWindow");
    r.Register<LoadingWindow>("LoadingWindow");
    r.Register<TopDataWindow>("TopDataWindow");
    r.Register<FlyRewardWindow>("FlyRewardWindow");
    r.Register<AnimText>("AnimText");
    RegisterGameWindows();
}

}  // namespace game
