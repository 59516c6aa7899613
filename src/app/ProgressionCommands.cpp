/*
 * Lets the console collect missions and achievements, buy shop items, spin, handle tips and claim
 * offline cash through the same player actions that the game offers. A handler checks its words
 * first, looks up the target in its manager, calls the action and turns the ActionResult into the
 * reply with Report. Rewards that wait for an ad are printed later through a LateOut, since the
 * handler has returned by then. An empty reply stands for success.
 */
#include <ostream>

#include "actions/PlayerActions.h"
#include "app/Console.h"
#include "config/RefAchievement.h"
#include "config/RefShop.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefTipNews.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipMgr.h"
#include "progression/TipNewsInfo.h"
#include "shell/ToolMgr.h"
#include "ui/MsgTipWindow.h"

namespace game {
namespace {

// One line about a tip that is out.
std::string TipLine(const TipInfo* tip) {
    // A tip of none of the three kinds below is described by its type name alone.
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

std::string Cash(double amount) {
    return ToolMgr::Instance().ACNum(amount, false, 3);
}

std::string Mission(ConsoleContext& c, const Args& a) {
    int slot = 0;
    if (a.size() != 1 || !ParseId(a[0], slot)) return "expected: mission SLOT";
    // Looked up first so that a wrong slot gets its own message and the action is not called.
    if (!MissionMgr::Instance().GetMissionInfo(slot)) return "no mission slot " + Echo(a[0]);
    return Report(c, actions::CollectMission(slot), "mission " + a[0]);
}

std::string Achievement(ConsoleContext& c, const Args& a) {
    int index = 0;
    if (a.size() != 1 || !ParseId(a[0], index)) return "expected: achievement INDEX";
    // INDEX is the Index of the achievement's row, not a position in this list, so the list is
    // searched for it.
    for (AchievementData* data : AchievementMgr::Instance().AllData())
        if (data->refAchievement->Index == index)
            return Report(c, actions::CollectAchievement(*data), "achievement " + a[0]);
    return "no achievement " + Echo(a[0]);
}

std::string Shop(ConsoleContext& c, const Args& a) {
    int id = 0;
    if (a.size() != 1 || !ParseId(a[0], id)) return "expected: shop ITEM";
    // The table is asked first: an id without a row does not reach GetItemInfo and ends as the
    // same "no shop item" reply as a null item.
    ShopItemInfo* item = RefShop::cacheMap.Find(id) ? ShopMgr::Instance().GetItemInfo(id) : nullptr;
    if (!item) return "no shop item " + Echo(a[0]);
    const ActionResult r = actions::BuyShopItem(*item);
    const RefShop* ref = item->refShop;
    // These two kinds announce what they gave in the tip window, so its last text is repeated
    // here. It is read after the purchase and only when that went through, or it would be an older
    // message.
    if (r.done() && (ref->ItemType == ItemType::Boost || ref->ItemType == ItemType::TimeWarp))
        c.out << MsgTipWindow::LastTip() << "\n";  // "Get ... Cash!" / "Get ... Boost!"
    return Report(c, r, "shop item " + a[0]);
}

std::string Spin(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: spin";
    // The spin comes with the ad's done call-back, after `ad finish` and a few frames.
    return Report(c, actions::Spin([late = LateOut(c.lateOut)](const SpinMgr::SpinResult& r) {
                      SpinMgr::ShowPayout(r);
                      PrintLate(late, [&r](std::ostream& out) {
                          out << "Spin " << r.index << ": ";
                          // A result without info landed on no sector and has no type to print.
                          // Coin payouts are shown as cash text; other kinds are counts and lose
                          // their fraction, so 3.0 prints as 3.
                          if (!r.info)
                              out << "nothing (no sector)\n";
                          else
                              out << EnumName(r.info->Type()) << " "
                                  << (r.info->Type() == RewardType::Coin
                                          ? Cash(r.value)
                                          : std::to_string(static_cast<long long>(r.value)))
                                  << "\n";
                      });
                  }));
}

std::string Tips(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: tips";
    const auto& out = TipMgr::Instance().OutTips();
    // The number shown is the position that the tip command takes. It fits only while the list
    // stays as it is, so list again after a tip is taken or closed.
    for (size_t i = 0; i < out.size(); ++i) c.out << i << ": " << TipLine(out[i]) << "\n";
    return "";
}

// Taps tip N's button, then the window's main button (or its ad button, or its close button).
std::string Tip(ConsoleContext& c, const Args& a) {
    int n = 0;
    if (a.empty() || a.size() > 2 || !ParseId(a[0], n) ||
        (a.size() == 2 && a[1] != "close" && a[1] != "ad"))
        return "expected: tip N [ad|close]";
    const auto& out = TipMgr::Instance().OutTips();
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (n < 0 || n >= static_cast<int>(out.size())) return "no tip " + Echo(a[0]) + " out";
    TipInfo* tip = out[static_cast<size_t>(n)];
    const std::string what = "tip " + a[0];
    // Opening comes first for the take, ad and close forms alike, and a tip that does not open
    // ends the command there.
    const ActionResult opened = actions::OpenTip(*tip);
    if (!opened.done()) return Report(c, opened, what);
    // Null for tips that are not gifts. The offer is read now, so that the lines below can print
    // it without touching the tip after it was taken.
    auto* gift = dynamic_cast<TipGiftInfo*>(tip);
    // A gift's offer was drawn when it opened.
    const double reward = gift ? gift->Offer() : 0.0;
    if (a.size() == 2 && a[1] == "close") return Report(c, actions::CloseTip(*tip), what);
    if (a.size() == 2 && a[1] == "ad") {
        if (!gift) return "only a gift window has an ad button";
        // Both the output handle and the plain offer are copied into the call-back, which
        // therefore does not reach back to the gift or to c when the ad ends.
        const LateOut late = c.lateOut;
        return Report(c, actions::TakeTipGiftWithAd(*gift, [late, reward] {
                          PrintLate(late, [reward](std::ostream& out) {
                              out << "Cash " << Cash(game::TipGiftInfo::Reward(reward, true))
                                  << "\n";
                          });
                      }));
    }
    // Printed before the tip is taken, while the guide can still be read. A guide without a target
    // window prints no GO line.
    if (auto* guide = dynamic_cast<TipGuideInfo*>(tip); guide && !guide->GetTargetWindow().empty())
        c.out << "GO " << guide->GetTargetWindow() << "\n";
    const ActionResult r = actions::TakeTip(*tip);
    // Here gift only tells whether the tip was a gift; it is not followed any more, as the tip has
    // been taken.
    if (r.done() && gift) c.out << "Cash " << Cash(reward) << "\n";
    return Report(c, r, what);
}

// The offline window: its offer, and its three buttons.
std::string Offline(ConsoleContext& c, const Args& a) {
    // With no word the command just shows the offer; one of the three words presses that button.
    if (a.size() > 1 || (a.size() == 1 && a[0] != "ad" && a[0] != "diamond" && a[0] != "close"))
        return "expected: offline [ad|diamond|close]";
    const double offer = actions::OfflineOffer();
    // This comes before the buttons, so even close, ad or diamond answers "no offer" when there is
    // nothing to claim, and that does not count as an error.
    if (offer <= 0.0) {
        c.out << "offline: no offer\n";
        return "";
    }
    if (a.empty()) {
        c.out << "offline: " << Cash(offer) << "\n";
        return "";
    }
    if (a[0] == "close") return Report(c, actions::CloseOfflineOffer());
    if (a[0] == "diamond") {
        // Worked out before the claim, so the printed sum does not depend on the offer still being
        // there afterwards.
        const double pays = actions::OfflineClaimReward(actions::OfflineClaim::Diamonds);
        const ActionResult r = actions::ClaimOfflineWithDiamonds();
        if (r.done()) c.out << "Cash " << Cash(pays) << "\n";
        return Report(c, r);
    }
    const LateOut late = c.lateOut;
    // Taken now and carried into the call-back by value: the line appears when the ad pays,
    // perhaps many frames later.
    const double pays = actions::OfflineClaimReward(actions::OfflineClaim::Ad);
    return Report(
        c, actions::ClaimOfflineWithAd([late, pays] {
            PrintLate(late, [pays](std::ostream& out) { out << "Cash " << Cash(pays) << "\n"; });
        }));
}

constexpr ConsoleCommand kProgressionCommands[] = {
    {"mission", "mission SLOT", "collect the mission in slot SLOT (0-2)", Mission},
    {"achievement", "achievement INDEX", "collect the achievement of row INDEX", Achievement},
    {"shop", "shop ITEM", "buy the shop item ITEM (its ItemId) as its buy button does", Shop},
    {"spin", "spin", "spin the lucky wheel (Spin rewarded ad; the spin pays once it is watched)",
     Spin},
    {"tips", "tips", "list the tips out now", Tips, true, false},
    {"tip", "tip N [ad|close]",
     "open tip N of the list and take its reward (ad: a cash gift's TipGift ad, x10; or close it)",
     Tip},
    {"offline", "offline [ad|diamond|close]",
     "the offline window's offer, or its buttons: x2 (Offline rewarded ad), x3 for 50 diamonds",
     Offline},
};

}  // namespace

std::span<const ConsoleCommand> ProgressionCommands() {
    return kProgressionCommands;
}

}  // namespace game
