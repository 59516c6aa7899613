/*
 * Enters the window classes in the global component registry under text names, which lets
 * templates refer to them by name. It has to run before a template that carries one of these
 * windows is built.
 */
#include "ui/GameWindows.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/AchievementWindow.h"
#include "ui/AdOverlay.h"
#include "ui/CEOWindow.h"
#include "ui/MissionWindow.h"
#include "ui/OtherWindows.h"
#include "ui/RateSignWindows.h"
#include "ui/SettingWindow.h"
#include "ui/ShopWindow.h"
#include "ui/SpinWindow.h"
#include "ui/TipWindows.h"
#include "ui/UpgradeWindow.h"

namespace game {

// Each name repeats its class name. For the two CEO windows it also equals their WindowName, so a
// rename has to change both places, along with templates and callers that use the text.
void RegisterGameWindows() {
    auto& r = platform::ComponentRegistry::Global();
    r.Register<UpgradeWindow>("UpgradeWindow");
    r.Register<CEOWindow>("CEOWindow");
    r.Register<CEOUpgradeWindow>("CEOUpgradeWindow");
    r.Register<MissionWindow>("MissionWindow");
    r.Register<AchievementWindow>("AchievementWindow");
    r.Register<ShopWindow>("ShopWindow");
    r.Register<SpinWindow>("SpinWindow");
    r.Register<OfflineWindow>("OfflineWindow");
    r.Register<ResetFloorWindow>("ResetFloorWindow");
    r.Register<NewWorldWindow>("NewWorldWindow");
    r.Register<NewFloorWindow>("NewFloorWindow");
    r.Register<TipGuideWindow>("TipGuideWindow");
    r.Register<TipNewsWindow>("TipNewsWindow");
    r.Register<TipGiftWindow>("TipGiftWindow");
    r.Register<GoldItemWindow>("GoldItemWindow");
    r.Register<RateWindow>("RateWindow");
    r.Register<SignWindow>("SignWindow");
    r.Register<SettingWindow>("SettingWindow");
    r.Register<AdWindow>("AdWindow");
}

}  // namespace game
