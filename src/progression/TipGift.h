#pragma once

#include "config/ProgressionEnums.h"
#include "progression/TipGroup.h"

namespace game {

class TipGiftInfo;

// Gifts: a cash gift every 120 s (the first after 130 s, always; later ones half the time) and a
// treasure chest every 180 s (shorter with research), at most two out.
class TipGift : public TipGroup {
public:
    void Init() override;
    void InitDic() override;
    void m_Update() override;
    // Reaching the limit restarts both intervals.
    void ChangeShowCount(int count) override;

    // The first gift tip of that kind, or nullptr.
    TipGiftInfo* GetTip(TipGiftType type) const;

    float curTime = 0.f;
    float giftTime = 0.f;
    float baseGiftTime = 120.f;
    float curGoldTime = 0.f;
    float goldTime = 0.f;
    float baseGoldTime = 180.f;
    bool firstGift = true;

private:
    bool ShowGift(TipGiftType type);
};

}  // namespace game
