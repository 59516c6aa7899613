#include <ostream>

#include "app/Console.h"
#include "app/GameHost.h"
#include "config/RefAchievement.h"
#include "config/RefShop.h"
#include "config/RefSpin.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefTipNews.h"
#include "economy/FactoryMgr.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipMgr.h"
#include "progression/TipNewsInfo.h"
#include "shell/Launch.h"
#include "shell/ToolMgr.h"
#include "ui/MsgTipWindow.h"

namespace game {
namespace {
using Args = std::vector<std::string>;

// One line about a tip that is out.
std::string TipLine(const TipInfo* tip) {
    std::string line = EnumName(tip->tipType);
    if (const auto* guide = dynamic_cast<const TipGuideInfo*>(tip))
        line += " " + std::to_string(guide->refTipGuide->Index) + " " +
                EnumName(guide->refTipGuide->TipGuideType);
    else if (const auto* news = dynamic_cast<const TipNewsInfo*>(tip))
        line += " " + std::to_string(news->refTipNews->Index) + " " + news->refTipNews->Title;
    else if (const auto* gift = dynamic_cast<const TipGiftInfo*>(tip))
        line += " " + std::to_string(gift->refTipGift->Index) + " " + EnumName(gift->GiftType());
    return line;
}

// Taps the tip's button and takes its window's main action (or closes the window).
std::string OpenTip(ConsoleContext& c, TipInfo* tip, bool close) {
    auto& out = c.out;
    if (auto* guide = dynamic_cast<TipGuideInfo*>(tip)) {
        if (!close && !guide->GetTargetWindow().empty())
            out << "GO " << guide->GetTargetWindow() << "\n";
        tip->Recycle();
    } else if (dynamic_cast<TipNewsInfo*>(tip)) {
        tip->Recycle();
    } else if (auto* gift = dynamic_cast<TipGiftInfo*>(tip)) {
        // A gift of kind None opens no window: its button only disappears.
        if (gift->GiftType() == TipGiftType::None) return "";
        const double reward = gift->GetRewardCount();
        if (close) {
            tip->Recycle();
            return "";
        }
        const double paid = gift->Claim(reward, 1.0);
        out << "Cash " << ToolMgr::Instance().ACNum(paid, false, 3) << "\n";
    }
    return "";
}
}  // namespace

void AddProgressionCommands(CommandList& list) {
    list.push_back(GameCommand({"mission", "mission SLOT", "collect the mission in slot SLOT (0-2)",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    long long slot = 0;
                                    if (a.size() != 1 || !ParseInt(a[0], slot))
                                        return "expected: mission SLOT";
                                    auto& missions = MissionMgr::Instance();
                                    if (!missions.GetMissionInfo(static_cast<int>(slot)))
                                        return "no mission slot " + a[0];
                                    // Like the greyed button: nothing happens, the console says
                                    // why.
                                    if (!missions.CollectMission(static_cast<int>(slot)))
                                        c.out << "mission " << a[0] << " is not done\n";
                                    return "";
                                }}));
    list.push_back(
        GameCommand({"achievement", "achievement INDEX", "collect the achievement of row INDEX",
                     [](ConsoleContext& c, const Args& a) -> std::string {
                         long long index = 0;
                         if (a.size() != 1 || !ParseInt(a[0], index))
                             return "expected: achievement INDEX";
                         for (AchievementData* data : AchievementMgr::Instance().AllData()) {
                             if (data->refAchievement->Index != index) continue;
                             if (data->CanComplete())
                                 data->Complete();
                             else
                                 c.out << "achievement " << a[0] << " is not done\n";
                             return "";
                         }
                         return "no achievement " + a[0];
                     }}));
    list.push_back(GameCommand(
        {"shop", "shop ITEM", "buy the shop item ITEM (its ItemId) as its buy button does",
         [](ConsoleContext& c, const Args& a) -> std::string {
             long long id = 0;
             if (a.size() != 1 || !ParseInt(a[0], id)) return "expected: shop ITEM";
             if (!RefShop::cacheMap.Find(static_cast<int>(id))) return "no shop item " + a[0];
             ShopItemInfo* item = ShopMgr::Instance().GetItemInfo(static_cast<int>(id));
             if (!item) return "no shop item " + a[0];
             const bool granted = item->OnClick();
             const RefShop* ref = item->refShop;
             if (granted &&
                 (ref->ItemType == ItemType::Boost || ref->ItemType == ItemType::TimeWarp))
                 c.out << MsgTipWindow::LastTip() << "\n";
             else if (!granted && ref->UnLockType == UnLockType::Diamond)
                 c.out << "Not much diamonds\n";
             return "";
         }}));
    list.push_back(GameCommand({"spin", "spin", "spin the lucky wheel once and take its reward",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    if (!a.empty()) return "expected: spin";
                                    const SpinMgr::SpinResult r = SpinMgr::Instance().Spin();
                                    if (!r.info) return "the wheel has no sectors";
                                    c.out << "Spin " << r.index << ": " << EnumName(r.info->Type())
                                          << " "
                                          << (r.info->Type() == RewardType::Coin
                                                  ? ToolMgr::Instance().ACNum(r.value, false, 3)
                                                  : std::to_string(static_cast<long long>(r.value)))
                                          << "\n";
                                    return "";
                                }}));
    list.push_back(GameCommand({"tips", "tips", "list the tips out now",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    if (!a.empty()) return "expected: tips";
                                    const auto& out = TipMgr::Instance().OutTips();
                                    for (size_t i = 0; i < out.size(); ++i)
                                        c.out << i << ": " << TipLine(out[i]) << "\n";
                                    return "";
                                }}));
    list.push_back(GameCommand({"tip", "tip N [close]",
                                "open tip N of the list and take its reward (or close it)",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    long long n = 0;
                                    if (a.empty() || a.size() > 2 || !ParseInt(a[0], n) ||
                                        (a.size() == 2 && a[1] != "close"))
                                        return "expected: tip N [close]";
                                    const auto& out = TipMgr::Instance().OutTips();
                                    if (n < 0 || n >= static_cast<long long>(out.size()))
                                        return "no tip " + a[0] + " out";
                                    return OpenTip(c, out[static_cast<size_t>(n)], a.size() == 2);
                                }}));
}

}  // namespace game
