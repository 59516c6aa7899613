#pragma once

#include <string_view>

#include "progression/TipInfo.h"

namespace game {

class RefTipGuide;
class TipGuide;

// A guide tip: points at a feature; cools down for its row's Time after each showing.
class TipGuideInfo : public TipInfo {
public:
    TipGuideInfo(TipGuide* tipGuide, const RefTipGuide* refTipGuide);

    void Recycle() override;
    // Runs the cooldown; the tip becomes usable when it has run out.
    void m_Update() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;

    // Whether the feature it points at has something to do now.
    bool CheckCondition() const;
    // The guide window's button text and the window its button opens ("" for none).
    std::string_view GetBtnText() const;
    std::string_view GetTargetWindow() const;

    TipGuide* tipGuide;
    const RefTipGuide* refTipGuide;
    float curTime = 0.f;
};

}  // namespace game
