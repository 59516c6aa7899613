/*
 * Adds the missions, tips and shop parts to the state dump as the JSON members "missions", "tips"
 * and "shop". It reads the live managers and copies plain values, with enum values written as
 * names so the dump can be read without the code. The managers must be set up before it is called,
 * since the tip parts are followed without null checks. Nothing is kept between calls.
 */
#include "app/StateDump.h"
#include "config/RefMission.h"
#include "config/RefShop.h"
#include "config/RefTipGuide.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "progression/TipGift.h"
#include "progression/TipGuide.h"
#include "progression/TipGuideInfo.h"
#include "progression/TipInfo.h"
#include "progression/TipMgr.h"
#include "progression/TipNews.h"

namespace game {
namespace {
// Whether the item can be obtained now; unknown for the kinds whose check would log (task
// items while the tracker is not started, unsupported kinds), so a dump has no side effects.
nlohmann::json CanUnlockNow(const ShopItemInfo& item) {
    switch (item.refShop->UnLockType) {
        case UnLockType::None:
        case UnLockType::Gold:
        case UnLockType::Diamond:
            return item.CanUnLock();
        default:
            // A null pointer becomes JSON null, so a reader can tell "not known" from the false of
            // an item that cannot be obtained. A new unlock kind lands here until its check is
            // known to have no side effects.
            return nullptr;
    }
}
}  // namespace

void AddProgressionDump(nlohmann::json& j) {
    auto& missions = MissionMgr::Instance();
    nlohmann::json slots = nlohmann::json::array();
    // Slots are the missions in play now, with their progress; the rows further down list the
    // mission data with its state, whether or not it sits in a slot.
    for (const auto& info : missions.CurMissionList())
        slots.push_back({{"slot", info->MissionIndex},
                         {"type", EnumName(info->Type())},
                         {"id", info->DataID()},
                         {"target", info->TargetValue()},
                         {"progress", info->CurValue()},
                         {"reward", info->Reward()},
                         {"collectable", info->CanComplete()}});
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& data : missions.missionDataList())
        rows.push_back({{"id", data->refMission->MissionId}, {"state", EnumName(data->State())}});
    // Assigned as a whole, so a "missions" member already in j is replaced rather than merged.
    j["missions"] = {{"slots", slots},
                     {"completeCount", missions.CompleteCount()},
                     {"collectedThisRun", missions.CollectedCount()},
                     {"rows", rows}};

    auto& tips = TipMgr::Instance();
    nlohmann::json cooldowns = nlohmann::json::array();
    for (const auto& tip : tips.tipGuide->infoList) {
        // The cast is unchecked and relies on the guide's list holding nothing but TipGuideInfo;
        // another kind of tip in it would be read as the wrong type.
        const auto* guide = static_cast<const TipGuideInfo*>(tip.get());
        cooldowns.push_back({{"index", guide->refTipGuide->Index},
                             {"type", EnumName(guide->refTipGuide->TipGuideType)},
                             {"canUse", guide->canUse},
                             {"cooldown", guide->curTime}});
    }
    // The outer "out" is the size of the manager's list of tips on show, while the "out" inside
    // gift, guide and news is that kind's own counter. Having both in the dump shows when they
    // disagree.
    j["tips"] = {{"out", tips.OutTips().size()},
                 {"gift",
                  {{"out", tips.tipGift->curShowCount},
                   {"giftTimer", tips.tipGift->curTime},
                   {"giftInterval", tips.tipGift->giftTime},
                   {"chestTimer", tips.tipGift->curGoldTime},
                   {"chestInterval", tips.tipGift->goldTime},
                   {"firstGift", tips.tipGift->firstGift}}},
                 {"guide",
                  {{"out", tips.tipGuide->curShowCount},
                   {"timer", tips.tipGuide->curRandomTime},
                   {"interval", tips.tipGuide->randomTime},
                   {"tips", cooldowns}}},
                 {"news",
                  {{"out", tips.tipNews->curShowCount},
                   {"timer", tips.tipNews->curTime},
                   {"interval", tips.tipNews->spawnTime}}}};

    nlohmann::json items = nlohmann::json::array();
    // The lists per type are flattened into one array. The map's key is not written, as an entry
    // names its own itemType from its table row.
    for (const auto& [type, list] : ShopMgr::Instance().itemInfoDic())
        for (const auto& item : list)
            items.push_back({{"id", item->refShop->ItemId},
                             {"itemType", EnumName(item->refShop->ItemType)},
                             {"unlockType", EnumName(item->refShop->UnLockType)},
                             {"price", item->refShop->Param},
                             {"state", EnumName(item->itemState)},
                             {"canUnlock", CanUnlockNow(*item)}});
    j["shop"] = {{"useItemId", ShopMgr::Instance().UseItemId()}, {"items", items}};
}

}  // namespace game
