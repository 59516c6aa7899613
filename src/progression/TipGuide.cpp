/*
 * Brings out guide tips at intervals. Each step first runs the tips' own cooldowns, then the
 * interval, and when that is up one tip is picked at random among those that are usable and whose
 * condition holds. The two offer flags are refreshed by messages, apart from this path: the pick
 * asks CheckCondition instead.
 */
#include "progression/TipGuide.h"

#include "config/Records.h"
#include "config/RefTipGuide.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "progression/TipGuideInfo.h"

namespace game {

void TipGuide::InitMsg() {
    Send::RegisterMsg(SendType::FloorUpgrade,
                      BroadcastCallBack::Make<&TipGuide::OnFloorUpgrade>(this));
    Send::RegisterMsg(SendType::ResearchRefresh,
                      BroadcastCallBack::Make<&TipGuide::OnResearchRefresh>(this));
}

void TipGuide::ClearMsg() {
    // The call-backs hold this object, so a message registered in InitMsg needs its counterpart
    // here.
    Send::UnregisterMsg(SendType::FloorUpgrade,
                        BroadcastCallBack::Make<&TipGuide::OnFloorUpgrade>(this));
    Send::UnregisterMsg(SendType::ResearchRefresh,
                        BroadcastCallBack::Make<&TipGuide::OnResearchRefresh>(this));
}

void TipGuide::InitDic() {
    infoList.clear();
    for (const RefTipGuide* r : Records<RefTipGuide>())
        infoList.push_back(std::make_unique<TipGuideInfo>(this, r));
}

void TipGuide::RefreshOffers() {
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    upgradeOffer = factory && factory->GetCanUpgradeCount() > 0;
    researchOffer = UpgradeMgr::Instance().GetCanUpgradeCount() > 0;
}

void TipGuide::m_Update() {
    // With two out, cooldowns and the interval stand still.
    if (curShowCount >= maxShowCount) return;
    // Cooldowns run before the interval, so a tip that becomes usable in this frame can be picked
    // in the same frame.
    for (const auto& tip : infoList) tip->m_Update();
    curRandomTime += platform::Time::deltaTime();
    if (curRandomTime >= randomTime) {
        // The interval restarts even if no tip qualifies; the next try comes a full randomTime
        // later.
        curRandomTime = 0.f;
        RandomTip();
    }
}

void TipGuide::RandomTip() {
    std::vector<TipGuideInfo*> candidates;
    for (const auto& tip : infoList) {
        auto* guide = static_cast<TipGuideInfo*>(tip.get());
        if (guide->canUse && guide->CheckCondition()) candidates.push_back(guide);
    }
    if (candidates.empty()) return;
    TipGuideInfo* tip = candidates[platform::Random::Range(0, static_cast<int>(candidates.size()))];
    tip->Use();
    ShowTip(tip);
}

}  // namespace game
