/*
 * Turns typed console lines into economy actions. A handler first checks its arguments and answers
 * with usage text when their shape is wrong, then looks up the floor or row named, if the command
 * takes one. Handlers for player moves pass the outcome of a function in actions to Report, which
 * makes the reply. The last four handlers go around actions, change the managers directly and
 * reply with an empty string. The table at the end ties each command word to its handler.
 */
#include <ostream>

#include "actions/PlayerActions.h"
#include "app/Console.h"
#include "config/RefFloor.h"
#include "economy/BoostMgr.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeMgr.h"

namespace game {
namespace {

// The floor with that FloorID, in whatever factory.
FloorInfo* FindFloor(const std::string& text, std::string& error) {
    int id = 0;
    // Text that is not an id gets its own message, apart from an id that matches nothing. The
    // error string is written only on failure, so callers test the returned pointer and not the
    // string.
    if (!ParseId(text, id)) {
        error = "FLOOR must be a floor id";
        return nullptr;
    }
    const RefFloor* ref = RefFloor::GetRef(id);
    // The config row names the factory that holds the floor, which is why the user types only a
    // floor id. Each step passes null along, so an unknown id, a missing factory and a missing
    // floor all end in the same "no floor" message.
    FactoryInfo* factory =
        ref ? FactoryMgr::Instance().GetFactoryInfoFromID(ref->Factory) : nullptr;
    FloorInfo* floor = factory ? factory->GetFloorInfoFromID(ref->FloorID) : nullptr;
    if (!floor) error = "no floor " + Echo(text);
    return floor;
}

// Label given to Report for floor commands. It echoes the text as typed, not the parsed number, so
// the reply matches the user's input.
std::string FloorWhat(const std::string& id) {
    return "floor " + Echo(id);
}

std::string Upgrade(ConsoleContext& c, const Args& a) {
    if (a.empty() || a.size() > 2) return "expected: upgrade FLOOR [N]";
    std::string error;
    FloorInfo* floor = FindFloor(a[0], error);
    if (!floor) return error;
    int n = 1;
    // Without a second argument n stays 1. The parse has to come before the range test, since n
    // holds the user's number only after it. The floor was looked up earlier, so "upgrade x 0"
    // complains about the floor and not about the count.
    if (a.size() == 2 && (!ParseId(a[1], n) || n < 1)) return "N must be a positive count";
    return Report(c, actions::UpgradeFloor(*floor, n), FloorWhat(a[0]));
}

std::string Unlock(ConsoleContext& c, const Args& a) {
    if (a.size() != 1) return "expected: unlock FLOOR";
    std::string error;
    FloorInfo* floor = FindFloor(a[0], error);
    if (!floor) return error;
    return Report(c, actions::BuildFloor(*floor), FloorWhat(a[0]));
}

std::string Skip(ConsoleContext& c, const Args& a) {
    // The mode word is settled here, before the floor lookup. The choice further down relies on
    // it: whatever is not "diamond" there can only be "ad".
    if (a.size() != 2 || (a[1] != "diamond" && a[1] != "ad"))
        return "expected: skip FLOOR diamond|ad";
    std::string error;
    FloorInfo* floor = FindFloor(a[0], error);
    if (!floor) return error;
    return Report(c,
                  a[1] == "diamond" ? actions::SkipBuildWithDiamonds(*floor)
                                    : actions::SkipBuildWithAd(*floor),
                  FloorWhat(a[0]));
}

std::string Prestige(ConsoleContext& c, const Args& a) {
    if (a.size() != 1) return "expected: prestige FLOOR";
    std::string error;
    FloorInfo* floor = FindFloor(a[0], error);
    if (!floor) return error;
    return Report(c, actions::Prestige(*floor), FloorWhat(a[0]));
}

std::string Collect(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: collect";
    return Report(c, actions::CollectAllFactories());
}

std::string Next(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: next";
    // The flag picks the direction: true moves to the next factory, false to the previous one.
    return Report(c, actions::MoveFactory(true), "next");
}

std::string Prev(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: prev";
    return Report(c, actions::MoveFactory(false), "prev");
}

// Shared body of the three flying bonus commands, which differ only in reward type and usage text.
// The usage is a parameter so that a wrong call is answered with the word the user typed.
std::string FlyClaim(ConsoleContext& c, const Args& a, FlyRewardType type, const char* usage) {
    if (!a.empty()) return usage;
    // The coin amount is worked out at the moment of the claim and travels with all three reward
    // types, not just Coin.
    return Report(c, actions::ClaimFlyReward({type, actions::FlyCoinReward()}));
}

std::string SpeedBoost(ConsoleContext& c, const Args& a) {
    return FlyClaim(c, a, FlyRewardType::Boost, "expected: speedboost");
}

std::string AutoCollect(ConsoleContext& c, const Args& a) {
    return FlyClaim(c, a, FlyRewardType::AutoCollect, "expected: autocollect");
}

std::string FlyCash(ConsoleContext& c, const Args& a) {
    return FlyClaim(c, a, FlyRewardType::Coin, "expected: flycash");
}

std::string Research(ConsoleContext& c, const Args& a) {
    int index = 0;
    // The order of these tests matters: the size checks come before a[0] and a[1] are read.
    // "research 3" and "research 3 free" go on, while "research 3 now" gets the usage text.
    if (a.empty() || a.size() > 2 || !ParseId(a[0], index) || (a.size() == 2 && a[1] != "free"))
        return "expected: research INDEX [free]";
    UpgradeInfo* info = UpgradeMgr::Instance().GetInfo(index);
    if (!info) return "no research " + Echo(a[0]);
    const std::string what = "research " + Echo(a[0]);
    // Two arguments can only mean "free" by now, so the size alone chooses the action.
    return Report(c, a.size() == 2 ? actions::ResearchFree(*info) : actions::Research(*info), what);
}

std::string Hire(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: hire";
    return Report(c, actions::HireCEO(), "hire");
}

std::string Ceo(ConsoleContext& c, const Args& a) {
    int index = 0;
    // The size test comes first so that a[0] is read only when it exists.
    if (a.size() != 1 || !ParseId(a[0], index)) return "expected: ceo INDEX";
    CEOInfo* info = CEOMgr::Instance().GetInfo(index);
    if (!info) return "no CEO " + Echo(a[0]);
    return Report(c, actions::LevelCEO(*info), "CEO " + Echo(a[0]));
}

// Designer commands: no button does these.

std::string Boost(ConsoleContext&, const Args& a) {
    int index = 0;
    if (a.size() != 1 || !ParseId(a[0], index)) return "expected: boost INDEX";
    // The row is fetched only to see that it exists, so an unknown index gets a message and never
    // reaches AddBoost.
    if (!BoostMgr::Instance().GetInfo(index)) return "no boost " + Echo(a[0]);
    BoostMgr::Instance().AddBoost(index, true, false);
    return "";
}

std::string UnlockAll(ConsoleContext&, const Args& a) {
    if (!a.empty()) return "expected: unlockall";
    FactoryMgr::Instance().UnlockAll();
    return "";
}

std::string Cash(ConsoleContext&, const Args& a) {
    double v = 0;
    if (a.size() != 1 || !ParseDouble(a[0], v)) return "expected: cash AMOUNT";
    // The amount is handed over as the new balance, not as a sum to add to the old one.
    CurrencyMgr::Instance().SetGold(v);
    return "";
}

std::string Diamonds(ConsoleContext&, const Args& a) {
    double v = 0;
    if (a.size() != 1 || !ParseDouble(a[0], v)) return "expected: diamonds AMOUNT";
    CurrencyMgr::Instance().SetDiamond(v);
    return "";
}

// The usage column repeats the text after "expected:" in the handler, so a change of syntax has to
// be made in both places. These rows leave out the two trailing flags that the screenshot row
// spells out, and those take their defaults.
constexpr ConsoleCommand kEconomyCommands[] = {
    {"upgrade", "upgrade FLOOR [N]", "buy N levels (default 1) of the floor with that id", Upgrade},
    {"unlock", "unlock FLOOR", "build the floor (or open it once its timer ended)", Unlock},
    {"skip", "skip FLOOR diamond|ad",
     "finish the floor's build timer now (ad: the skip_unlock_time rewarded ad)", Skip},
    {"prestige", "prestige FLOOR", "prestige a floor at the top level (Prestige rewarded ad)",
     Prestige},
    {"collect", "collect", "collect the pools of the current world's factories", Collect},
    {"next", "next", "move to the next factory of the world", Next},
    {"prev", "prev", "move to the previous factory", Prev},
    {"speedboost", "speedboost", "claim the flying bonus's speed boost (Fly rewarded ad)",
     SpeedBoost},
    {"autocollect", "autocollect", "claim the flying bonus's auto-collector (Fly rewarded ad)",
     AutoCollect},
    {"flycash", "flycash", "claim the flying bonus's cash, 5 min of income (Fly rewarded ad)",
     FlyCash},
    {"research", "research INDEX [free]",
     "buy a level of research row INDEX (free: FreeUpgrade rewarded ad)", Research},
    {"hire", "hire", "hire a random CEO with diamonds (the first hire is free)", Hire},
    {"ceo", "ceo INDEX", "level up the hired CEO of row INDEX with diamonds", Ceo},
    {"boost", "boost INDEX", "designer: grant one boost item of boost row INDEX and start it",
     Boost},
    {"unlockall", "unlockall", "designer: build every floor of every factory at no charge",
     UnlockAll},
    {"cash", "cash AMOUNT", "designer: set the cash balance", Cash},
    {"diamonds", "diamonds AMOUNT", "designer: set the diamond balance", Diamonds},
};

}  // namespace

// The span only points at the table. It stays valid after the return because the table has static
// storage.
std::span<const ConsoleCommand> EconomyCommands() {
    return kEconomyCommands;
}

}  // namespace game
