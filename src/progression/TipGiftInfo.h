#pragma once

#include <glm/vec3.hpp>

#include "progression/TipInfo.h"

namespace game {

class RefTipGift;
class TipGift;

// A gift: a cash gift (more with an advertisement) or a treasure chest sold for cash.
class TipGiftInfo : public TipInfo {
public:
    TipGiftInfo(TipGift* tipGift, const RefTipGift* refTipGift);

    void Recycle() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;

    TipGiftType GiftType() const;
    // Income per second x k x (3.0 for a chest, 0.3 otherwise), k drawn from 10 to 29.
    double GetRewardCount() const;
    double GetRewardCount(int k) const;
    // The gift window's collect (mul 1, or the advertisement's 10) and the chest window's sell
    // (mul 1): the coin burst, the cash, and the window closing, which recycles the gift; a
    // chest sale then asks for an interstitial. Returns the cash paid.
    double Claim(double reward, double mul, const glm::vec3& from = glm::vec3(0.f));

    TipGift* tipGift;
    const RefTipGift* refTipGift;
};

}  // namespace game
