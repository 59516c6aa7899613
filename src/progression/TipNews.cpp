/*
 * Brings out news items at random, one at a time, on a timer that is paused, not reset, while
 * another tip is out. Picking an item clears its canUse and recycling does not set it again, so
 * the candidates shrink until InitDic rebuilds the list.
 */
#include "progression/TipNews.h"

#include "config/Records.h"
#include "config/RefTipNews.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "progression/TipMgr.h"
#include "progression/TipNewsInfo.h"

namespace game {

void TipNews::Init() {
    TipGroup::Init();
    maxShowCount = 1;
}

void TipNews::InitDic() {
    infoList.clear();
    for (const RefTipNews* r : Records<RefTipNews>())
        infoList.push_back(std::make_unique<TipNewsInfo>(this, r));
}

void TipNews::m_Update() {
    if (!TipMgr::Instance().CanShowNews() || curShowCount >= maxShowCount) return;
    curTime += platform::Time::deltaTime();
    if (curTime >= spawnTime) {
        curTime = 0.f;
        RandomTip();
    }
}

void TipNews::RandomTip() {
    std::vector<TipInfo*> candidates;
    for (const auto& tip : infoList)
        if (tip->canUse) candidates.push_back(tip.get());
    // Once the items are used up, the timer goes on and its tries end here.
    if (candidates.empty()) return;
    TipInfo* tip = candidates[platform::Random::Range(0, static_cast<int>(candidates.size()))];
    tip->Use();
    ShowTip(tip);
}

}  // namespace game
