/*
 * Runs two timers, one for cash gifts and one for treasure chests. When a timer is up, the first
 * tip of the wanted kind is looked up and handed to the base group, which counts it and announces
 * it. Both timers stop while the number out is at the limit.
 */
#include "progression/TipGift.h"

#include "config/EconomyEnums.h"
#include "config/Records.h"
#include "config/RefTipGift.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "progression/TipGiftInfo.h"

namespace game {

void TipGift::Init() {
    InitDic();
    goldTime = baseGoldTime;
    giftTime = baseGiftTime + 10.f;
    InitMsg();
}

void TipGift::InitDic() {
    infoList.clear();
    for (const RefTipGift* r : Records<RefTipGift>())
        infoList.push_back(std::make_unique<TipGiftInfo>(this, r));
}

TipGiftInfo* TipGift::GetTip(TipGiftType type) const {
    for (const auto& tip : infoList) {
        auto* gift = static_cast<TipGiftInfo*>(tip.get());
        if (gift->GiftType() == type) return gift;
    }
    return nullptr;
}

bool TipGift::ShowGift(TipGiftType type) {
    TipGiftInfo* tip = GetTip(type);
    if (!tip) return false;
    ShowTip(tip);
    return true;
}

void TipGift::m_Update() {
    if (curShowCount >= maxShowCount) return;
    const float dt = platform::Time::deltaTime();
    curTime += dt;
    if (curTime >= giftTime) {
        curTime = 0.f;
        giftTime = baseGiftTime;
        const float r = platform::Random::Value();
        const bool cash = firstGift ? r <= 1.0f : r <= 0.5f;
        // The other later rolls ask for None, which shows something only if a row of that kind
        // exists. If this show reaches the limit, ChangeShowCount has already zeroed curGoldTime,
        // so the chest timer below starts again from this frame's dt.
        if (ShowGift(cash ? TipGiftType::Cash : TipGiftType::None)) firstGift = false;
    }
    curGoldTime += dt;
    if (curGoldTime >= goldTime) {
        curGoldTime = 0.f;
        // The research profit is read when an interval starts: a profit of 0.6 makes the next one
        // 180 - 30 = 150 s.
        goldTime = baseGoldTime - 50.f * UpgradeMgr::Instance().GetProfit(ProfitType::GoldProduct);
        ShowGift(TipGiftType::GoldProduct);
    }
}

void TipGift::ChangeShowCount(int count) {
    // The base adds the count first, so the test below sees the new total.
    TipGroup::ChangeShowCount(count);
    if (curShowCount >= maxShowCount) {
        curTime = 0.f;
        curGoldTime = 0.f;
    }
}

}  // namespace game
