#pragma once

#include "progression/TipInfo.h"

namespace game {

class RefTipNews;
class TipNews;

// A news item: shown at most once per run.
class TipNewsInfo : public TipInfo {
public:
    TipNewsInfo(TipNews* tipNews, const RefTipNews* refTipNews);

    void Recycle() override { ReturnToGroup(); }
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;

    TipNews* tipNews;
    const RefTipNews* refTipNews;
};

}  // namespace game
