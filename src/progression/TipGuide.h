#pragma once

#include "progression/TipGroup.h"
#include "shell/Send.h"

namespace game {

// Guide tips: every 120 s one usable tip whose condition holds comes out, at most two at a time.
class TipGuide : public TipGroup {
public:
    void InitMsg() override;
    void ClearMsg() override;
    void InitDic() override;
    void m_Update() override;
    void RandomTip() override;

    float curRandomTime = 0.f;
    float randomTime = 120.f;
    // Last re-check of the upgrade and research offers (on floor upgrades and research).
    bool upgradeOffer = false;
    bool researchOffer = false;

private:
    void RefreshOffers();
    void OnFloorUpgrade(Payload) { RefreshOffers(); }
    void OnResearchRefresh(Payload) { RefreshOffers(); }
};

}  // namespace game
