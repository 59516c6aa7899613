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
    // The amount the gift offers while its window is open: drawn (GetRewardCount) when the tip
    // button opens it, paid by its buttons.
    void DrawOffer() { m_offer = GetRewardCount(); }
    double Offer() const { return m_offer; }
    // A cash gift pays ten times its amount after the advertisement.
    static constexpr int kAdRewardMul = 10;
    // What the gift pays for the amount drawn when its window opened (GetRewardCount).
    static double Reward(double drawn, bool withAd);
    // The gift window's collect (withAd: after the advertisement) and the chest window's sell:
    // the coin burst, the cash (Reward), and the window closing, which recycles the gift; a
    // chest sale then asks for an interstitial. Returns the cash paid.
    double Claim(double drawn, bool withAd, const glm::vec3& from = glm::vec3(0.f));

    TipGift* tipGift;
    const RefTipGift* refTipGift;

private:
    double m_offer = 0.0;
};

}  // namespace game
