/*
 * Holds the cycle of one guide tip: cooling down, usable, out, and cooling down again once
 * recycled. canUse and curTime carry that state together, and a tip that is out has canUse false
 * and curTime 0. The kind in the tip's row decides its condition, its button text and the window
 * it leads to.
 */
#include "progression/TipGuideInfo.h"

#include "config/RefTipGuide.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Time.h"
#include "progression/GuideMgr.h"
#include "progression/TipGuide.h"

namespace game {

TipGuideInfo::TipGuideInfo(TipGuide* group, const RefTipGuide* ref)
    : TipInfo(TipType::Guide, group), tipGuide(group), refTipGuide(ref) {
    // A new tip starts with a full cooldown. The row's Time has to be above 0, because m_Update
    // returns early at 0 and would leave the tip unusable.
    canUse = false;
    curTime = ref->Time;
}

void TipGuideInfo::Recycle() {
    // Unusable again for its cooldown.
    curTime = refTipGuide->Time;
    ReturnToGroup();
}

void TipGuideInfo::m_Update() {
    // A tip that is out has no cooldown left and stays unusable until it is recycled.
    if (canUse || curTime <= 0.f) return;
    curTime -= platform::Time::deltaTime();
    if (curTime <= 0.f) {
        curTime = 0.f;
        canUse = true;
    }
}

std::string TipGuideInfo::GetIconStr(bool isBtnIcon, int /*factoryID*/) const {
    return isBtnIcon ? "tip!03" : refTipGuide->IconStr;
}

bool TipGuideInfo::CheckCondition() const {
    switch (refTipGuide->TipGuideType) {
        case TipGuideType::Upgrade: {
            // Not told to one who upgraded already.
            if (GuideMgr::Instance().HasUpgraded()) return false;
            const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
            // No current factory counts as nothing to upgrade.
            return factory && factory->GetCanUpgradeCount() > 0;
        }
        case TipGuideType::Research:
            return UpgradeMgr::Instance().GetCanUpgradeCount() > 0;
        case TipGuideType::Farm:
            // Keeps Farm tips out of the random pick.
            return false;
        default:
            return true;
    }
}

// The kinds that read GO are those for which GetTargetWindow names a window, so a kind added to
// one switch belongs in the other too.
std::string_view TipGuideInfo::GetBtnText() const {
    switch (refTipGuide->TipGuideType) {
        case TipGuideType::Research:
        case TipGuideType::Shop:
        case TipGuideType::Spin:
            return "GO";
        default:
            return "OK";
    }
}

std::string_view TipGuideInfo::GetTargetWindow() const {
    switch (refTipGuide->TipGuideType) {
        case TipGuideType::Spin:
            return "SpinWindow";
        case TipGuideType::Shop:
            return "ShopWindow";
        case TipGuideType::Research:
            return "UpgradeWindow";
        default:
            return "";
    }
}

}  // namespace game
