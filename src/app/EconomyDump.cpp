/*
 * Writes a snapshot of the economy into a JSON object supplied by the caller. Single values such
 * as balances and the current factory are read from the managers and set first. Factories,
 * research, CEOs, boosts and achievements follow, each gathered in a local array that is then
 * stored under its key. Enum values are written by name through EnumName.
 */
#include "app/StateDump.h"
#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefUpgrade.h"
#include "economy/BoostInfo.h"
#include "economy/BoostMgr.h"
#include "economy/BoostTimer.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "shell/TimeMgr.h"

namespace game {

// The json passed in must be null or an object, because nlohmann throws when a string key is used
// on another type. Keys already there under other names are kept; those set here are overwritten.
void AddEconomyDump(nlohmann::json& j) {
    auto& currency = CurrencyMgr::Instance();
    auto& factories = FactoryMgr::Instance();
    j["cash"] = currency.Gold();
    j["diamonds"] = currency.Diamond();
    j["world"] = factories.CurWorldID();
    j["round"] = factories.Round();
    j["factory"] = factories.CurFactoryID();
    j["totalIncomePerSecond"] = factories.FactoriesPerSecondIncome;
    // The remaining time is asked for only while the boost runs; otherwise 0 is written. The
    // auto-collector below follows the same rule.
    j["speedBoost"] = {{"running", factories.BoostOpen},
                       {"secondsLeft", factories.BoostOpen ? factories.GetBoostTime() : 0}};
    j["autoCollector"] = {{"running", factories.AutoCollect},
                          {"secondsLeft", factories.AutoCollect ? factories.GetCollectTime() : 0}};
    j["totalBoostMul"] = BoostMgr::Instance().GetTotalMul();
    j["playMinutes"] = TimeMgr::Instance().CountMinute();
    j["offlineDate"] = OfflineMgr::Instance().OfflineDate();

    // Started as an explicit array so that an empty list is written as [] and not as null. The
    // other lists below do the same.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, factory] : factories.FactoryDic()) {
        nlohmann::json floors = nlohmann::json::array();
        for (const auto& [floorId, f] : factory->FloorDic()) {
            floors.push_back({{"id", floorId},
                              {"level", f->Level()},
                              {"prestigeLevel", f->PrestigeLv()},
                              {"state", EnumName(f->State)},
                              {"gain", f->gain},
                              {"productionInterval", f->productTime},
                              {"upgradePrice", f->GetUpgradeCost()},
                              {"buildPrice", f->GetUnlockCost()},
                              {"productsInFlight", f->ProductInfoList().size()},
                              {"buildProgress", f->GetUnlockTimeProgress()},
                              {"skipPrice", f->GetSkipUnlockTimeCost()}});
        }
        // The unlocked value is derived from the first floor: level 1 there gives true even if the
        // later floors are at 0. The empty test must come first, as front() on an empty container
        // is undefined.
        list.push_back({{"id", id},
                        {"coin", factory->Coin()},
                        {"incomePerSecond", factory->FloorsPerSecondIncome},
                        {"unlocked", !factory->FloorDic().empty() &&
                                         factory->FloorDic().front().second->Level() > 0},
                        {"floors", floors}});
    }
    j["factories"] = list;

    nlohmann::json research = nlohmann::json::array();
    // Rows carry the Index of their config row, so a reader need not rely on their position in the
    // array.
    for (const auto& info : UpgradeMgr::Instance().AllInfos())
        research.push_back({{"index", info->refUpgrade()->Index},
                            {"level", info->Lv()},
                            {"cost", info->GetCost()}});
    j["research"] = research;

    nlohmann::json ceos = nlohmann::json::array();
    for (const auto& info : CEOMgr::Instance().infoList())
        ceos.push_back({{"index", info->refCEO()->Index}, {"level", info->Lv()}});
    j["ceo"] = {{"hireCount", CEOMgr::Instance().HireCount()}, {"levels", ceos}};

    nlohmann::json timers = nlohmann::json::array();
    // Read once before the loop, so all timers are measured against the same instant.
    const int64_t now = TimeMgr::GetTimeStamp(true);
    // TotalTime is treated as an end stamp on the same clock as now. An end of 1000 with now at
    // 940 gives 60 seconds left; with now at 1005 it gives 0, not -5.
    for (const auto& t : BoostMgr::Instance().timerList())
        timers.push_back({{"type", EnumName(t->type)},
                          {"secondsLeft", t->TotalTime() > now ? t->TotalTime() - now : 0},
                          {"running", t->inUse},
                          {"multiple", t->multiple}});
    // Items held are listed apart from the timers: these go by boost row index, the timers by
    // type.
    nlohmann::json backpack = nlohmann::json::array();
    for (const auto& b : BoostMgr::Instance().infoList())
        backpack.push_back({{"index", b->index}, {"count", b->BoostBackpack()}});
    j["boosts"] = {{"timers", timers}, {"backpack", backpack}};

    nlohmann::json achievements = nlohmann::json::array();
    for (const AchievementData* a : AchievementMgr::Instance().AllData())
        achievements.push_back({{"index", a->refAchievement->Index},
                                {"state", EnumName(a->State())},
                                {"count", a->CurValue()},
                                {"required", a->GetCondition()}});
    j["achievements"] = achievements;
}

}  // namespace game
