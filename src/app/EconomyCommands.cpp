#include <functional>
#include <ostream>

#include "app/Console.h"
#include "app/GameHost.h"
#include "config/RefFloor.h"
#include "config/RefUpgrade.h"
#include "economy/BoostMgr.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "services/RewardAd.h"
#include "shell/Launch.h"
#include "ui/MsgTipWindow.h"

namespace game {
namespace {
using Args = std::vector<std::string>;

// The floor with that FloorID, in whatever factory.
FloorInfo* FindFloor(const std::string& text, std::string& error) {
    long long id = 0;
    if (!ParseInt(text, id)) {
        error = "FLOOR must be a floor id";
        return nullptr;
    }
    const RefFloor* ref = RefFloor::GetRef(static_cast<int>(id));
    FactoryInfo* factory =
        ref ? FactoryMgr::Instance().GetFacotryInfoFromID(ref->Factory) : nullptr;
    FloorInfo* floor = factory ? factory->GetFloorInfoFromID(ref->FloorID) : nullptr;
    if (!floor) error = "no floor " + text;
    return floor;
}

// A refusal as the button shows it: the toast, echoed on the console.
void Refuse(ConsoleContext& c, std::string_view tip) {
    MsgTipWindow::ShowTip(tip);
    c.out << tip << "\n";
}

// Rewarded actions go through the ad layer like the buttons: the reward comes in the done
// call-back once the ad is watched (`ad finish` ends it early); without a ready ad, the tip.
void Rewarded(ConsoleContext& c, std::string_view placement, const std::function<void()>& reward) {
    if (RewardAd::TryShow(placement, reward))
        c.out << "showing a rewarded ad (" << placement << ")\n";
    else
        c.out << RewardAd::AD_NOT_READY << "\n";
}

}  // namespace

void AddEconomyCommands(CommandList& list) {
    list.push_back(GameCommand({"upgrade", "upgrade FLOOR [N]",
                                "buy N levels (default 1) of the floor with that id",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    if (a.empty() || a.size() > 2)
                                        return "expected: upgrade FLOOR [N]";
                                    std::string error;
                                    FloorInfo* floor = FindFloor(a[0], error);
                                    if (!floor) return error;
                                    long long n = 1;
                                    if (a.size() == 2 && (!ParseInt(a[1], n) || n < 1))
                                        return "N must be a positive count";
                                    if (floor->State != FloorState::Unlock)
                                        return "floor " + a[0] + " is not built yet";
                                    for (long long i = 0; i < n; ++i) {
                                        if (floor->IsMax()) break;
                                        if (!floor->CanUpgrade()) {
                                            Refuse(c, "Not much cash");
                                            break;
                                        }
                                        floor->TryUpgrade();
                                    }
                                    return "";
                                }}));
    list.push_back(
        GameCommand({"unlock", "unlock FLOOR", "build the floor (or open it once its timer ended)",
                     [](ConsoleContext& c, const Args& a) -> std::string {
                         if (a.size() != 1) return "expected: unlock FLOOR";
                         std::string error;
                         FloorInfo* floor = FindFloor(a[0], error);
                         if (!floor) return error;
                         if (floor->CanUnlock())
                             floor->TryUnlock(false, false);
                         else
                             Refuse(c, "Not much cash");
                         return "";
                     }}));
    list.push_back(
        GameCommand({"skip", "skip FLOOR diamond|ad", "finish the floor's build timer now",
                     [](ConsoleContext& c, const Args& a) -> std::string {
                         if (a.size() != 2 || (a[1] != "diamond" && a[1] != "ad"))
                             return "expected: skip FLOOR diamond|ad";
                         std::string error;
                         FloorInfo* floor = FindFloor(a[0], error);
                         if (!floor) return error;
                         if (a[1] == "diamond") {
                             if (floor->CanSkipUnlockTime())
                                 floor->TrySkipUnlockTime(UnLockType::Diamond);
                             else
                                 Refuse(c, "Not much diamonds");
                         } else {
                             Rewarded(c, "skip_unlock_time",
                                      [floor] { floor->TrySkipUnlockTime(UnLockType::AD); });
                         }
                         return "";
                     }}));
    list.push_back(GameCommand({"prestige", "prestige FLOOR",
                                "prestige a floor at the top level (rewarded ad)",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    if (a.size() != 1) return "expected: prestige FLOOR";
                                    std::string error;
                                    FloorInfo* floor = FindFloor(a[0], error);
                                    if (!floor) return error;
                                    if (!floor->IsMax() || floor->IsPrestigeMax())
                                        return "the floor cannot prestige now";
                                    Rewarded(c, "Prestige", [floor] { floor->PrestigeUpgrade(); });
                                    return "";
                                }}));
    list.push_back(
        GameCommand({"collect", "collect", "collect the pools of the current world's factories",
                     [](ConsoleContext&, const Args& a) -> std::string {
                         if (!a.empty()) return "expected: collect";
                         FactoryMgr::Instance().TotalCollect();
                         return "";
                     }}));
    for (const bool next : {true, false}) {
        list.push_back(GameCommand(
            {next ? "next" : "prev", next ? "next" : "prev",
             next ? "move to the next factory of the world" : "move to the previous factory",
             [next](ConsoleContext&, const Args& a) -> std::string {
                 if (!a.empty()) return next ? "expected: next" : "expected: prev";
                 auto& mgr = FactoryMgr::Instance();
                 const int id = mgr.GetNextFactoryID(next);
                 if (id == 0) return "no factory that way";
                 mgr.SetCurFactoryID(id);
                 return "";
             }}));
    }
    list.push_back(
        GameCommand({"speedboost", "speedboost", "watch the ad of the flying reward: speed boost",
                     [](ConsoleContext& c, const Args& a) -> std::string {
                         if (!a.empty()) return "expected: speedboost";
                         Rewarded(c, "Boost", [] { Send::SendMsg(SendType::OpenBoost); });
                         return "";
                     }}));
    list.push_back(GameCommand(
        {"autocollect", "autocollect", "watch the ad of the flying reward: auto-collector",
         [](ConsoleContext& c, const Args& a) -> std::string {
             if (!a.empty()) return "expected: autocollect";
             Rewarded(c, "AutoCollect", [] { Send::SendMsg(SendType::OpenAutoCollect); });
             return "";
         }}));
    list.push_back(GameCommand({"research", "research INDEX [free]",
                                "buy a level of research row INDEX (free: rewarded ad)",
                                [](ConsoleContext& c, const Args& a) -> std::string {
                                    long long index = 0;
                                    if (a.empty() || a.size() > 2 || !ParseInt(a[0], index) ||
                                        (a.size() == 2 && a[1] != "free"))
                                        return "expected: research INDEX [free]";
                                    UpgradeInfo* info =
                                        UpgradeMgr::Instance().GetInfo(static_cast<int>(index));
                                    if (!info) return "no research " + a[0];
                                    if (!info->IsUnLock())
                                        return "research " + a[0] + " belongs to another world";
                                    if (info->IsMax())
                                        return "research " + a[0] + " is at its highest level";
                                    const bool epic =
                                        info->refUpgrade()->UpgradeType == UpgradeType::Epic;
                                    if (a.size() == 2) {
                                        if (epic || info->CanFreeUpgradeCount() < 1)
                                            return "no free level offered now";
                                        Rewarded(c, "FreeUpgrade", [info] { info->Upgrade(true); });
                                    } else if (info->CanUpgrade()) {
                                        info->Upgrade(false);
                                    } else {
                                        Refuse(c, epic ? "Not much diamonds" : "Not much cash");
                                    }
                                    return "";
                                }}));
    list.push_back(
        GameCommand({"hire", "hire", "hire a random CEO with diamonds (the first hire is free)",
                     [](ConsoleContext& c, const Args& a) -> std::string {
                         if (!a.empty()) return "expected: hire";
                         auto& ceos = CEOMgr::Instance();
                         if (!ceos.HasCEOLock()) return "every CEO is hired";
                         if (ceos.CanHire(0))
                             ceos.RandomHire(false);
                         else
                             Refuse(c, "Not much diamonds");
                         return "";
                     }}));
    list.push_back(
        GameCommand({"ceo", "ceo INDEX", "level up the hired CEO of row INDEX with diamonds",
                     [](ConsoleContext& c, const Args& a) -> std::string {
                         long long index = 0;
                         if (a.size() != 1 || !ParseInt(a[0], index)) return "expected: ceo INDEX";
                         CEOInfo* info = CEOMgr::Instance().GetInfo(static_cast<int>(index));
                         if (!info) return "no CEO " + a[0];
                         if (info->Lv() < 1) return "CEO " + a[0] + " is not hired";
                         if (info->IsMax()) return "CEO " + a[0] + " is at the top level";
                         if (info->CanUpgrade())
                             info->Upgrade(false);
                         else
                             Refuse(c, "Not much diamonds");
                         return "";
                     }}));
    list.push_back(
        GameCommand({"boost", "boost INDEX", "grant one boost item of boost row INDEX and start it",
                     [](ConsoleContext&, const Args& a) -> std::string {
                         long long index = 0;
                         if (a.size() != 1 || !ParseInt(a[0], index))
                             return "expected: boost INDEX";
                         if (!BoostMgr::Instance().GetInfo(static_cast<int>(index)))
                             return "no boost " + a[0];
                         BoostMgr::Instance().AddBoost(static_cast<int>(index), true, false);
                         return "";
                     }}));
    list.push_back(
        GameCommand({"unlockall", "unlockall", "build every floor of every factory at no charge",
                     [](ConsoleContext&, const Args& a) -> std::string {
                         if (!a.empty()) return "expected: unlockall";
                         FactoryMgr::Instance().UnlockAll();
                         return "";
                     }}));
    for (const bool cash : {true, false}) {
        list.push_back(GameCommand(
            {cash ? "cash" : "diamonds", cash ? "cash AMOUNT" : "diamonds AMOUNT",
             cash ? "designer: set the cash balance" : "designer: set the diamond balance",
             [cash](ConsoleContext&, const Args& a) -> std::string {
                 double v = 0;
                 if (a.size() != 1 || !ParseDouble(a[0], v))
                     return cash ? "expected: cash AMOUNT" : "expected: diamonds AMOUNT";
                 if (cash)
                     CurrencyMgr::Instance().SetGold(v);
                 else
                     CurrencyMgr::Instance().SetDiamond(v);
                 return "";
             }}));
    }
}

}  // namespace game
