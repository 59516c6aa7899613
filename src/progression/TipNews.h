#pragma once

#include "progression/TipGroup.h"

namespace game {

// News: every 180 s while no gift or guide tip is out, one news item not yet shown comes out.
class TipNews : public TipGroup {
public:
    void Init() override;
    void InitDic() override;
    void m_Update() override;
    void RandomTip() override;

    float curTime = 0.f;
    float spawnTime = 180.f;
};

}  // namespace game
