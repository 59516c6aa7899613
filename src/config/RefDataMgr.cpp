/*
 * Loads the start-up balance tables into the static maps of their record classes. Init builds one
 * loading routine per table, waits for the next frame, then awaits the routines one after another
 * in the order they were listed. Code that looks up records has to wait until Init has ended,
 * because the maps are filled along the way.
 */
#include "config/RefDataMgr.h"

#include <vector>

#include "config/RefAchievement.h"
#include "config/RefBoost.h"
#include "config/RefCEO.h"
#include "config/RefCEOSkill.h"
#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefMission.h"
#include "config/RefProduct.h"
#include "config/RefShop.h"
#include "config/RefSpin.h"
#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefTipNews.h"
#include "config/RefUnits.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "platform/core/Log.h"

namespace game {

Routine RefDataMgr::Init() {
    platform::Log::Info("RefDataMgr Init Start!!!");
    // A local of the coroutine, so the routines stay alive while Init is suspended.
    std::vector<Routine> list;
    // A new start-up table needs its include above and a line in this list; the record class alone
    // does not get it loaded.
    list.push_back(Co_LoadGeneric(RefFloor::cacheMap));
    list.push_back(Co_LoadGeneric(RefProduct::cacheMap));
    list.push_back(Co_LoadGeneric(RefUnits::cacheMap));
    list.push_back(Co_LoadGeneric(RefWorld::cacheMap));
    list.push_back(Co_LoadGeneric(RefMap::cacheMap));
    list.push_back(Co_LoadGeneric(RefCEO::cacheMap));
    list.push_back(Co_LoadGeneric(RefCEOSkill::cacheMap));
    list.push_back(Co_LoadGeneric(RefBoost::cacheMap));
    list.push_back(Co_LoadGeneric(RefShop::cacheMap));
    list.push_back(Co_LoadGeneric(RefMission::cacheMap));
    list.push_back(Co_LoadGeneric(RefSpin::cacheMap));
    list.push_back(Co_LoadGeneric(RefUpgrade::cacheMap));
    list.push_back(Co_LoadGeneric(RefAchievement::cacheMap));
    list.push_back(Co_LoadGeneric(RefTipGift::cacheMap));
    list.push_back(Co_LoadGeneric(RefTipGuide::cacheMap));
    list.push_back(Co_LoadGeneric(RefTipNews::cacheMap));
    // The loading screen is drawn once; then every table loads in the next frame (together they
    // take about a millisecond, far less than a frame).
    co_await NextFrame{};
    // Each routine is awaited to its end before the next, so the closing log line means that all
    // have finished.
    for (Routine& table : list) co_await std::move(table);
    platform::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace game
