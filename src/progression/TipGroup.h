#pragma once

#include <memory>
#include <vector>

namespace game {

class TipInfo;

// A family of tips: decides when one of them comes out and counts those out.
class TipGroup {
public:
    virtual ~TipGroup();

    virtual void Init() {
        InitDic();
        InitMsg();
    }
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    // Creates one tip per table row.
    virtual void InitDic() {}
    // Per-frame step, on scaled frame time.
    virtual void m_Update() {}
    virtual void RandomTip() {}
    virtual void ChangeShowCount(int count) { curShowCount += count; }

    // Shows the tip: one more out, announced with ShowTip.
    void ShowTip(TipInfo* tip);
    // A tip of this group was recycled.
    void Returned(TipInfo* tip);

    std::vector<std::unique_ptr<TipInfo>> infoList;
    int curShowCount = 0;
    int maxShowCount = 2;
};

}  // namespace game
