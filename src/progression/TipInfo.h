#pragma once

#include <string>

#include "config/ProgressionEnums.h"

namespace game {

class TipGroup;

// One tip of a family. A tip is out from the moment its group shows it until it is recycled
// (when its window closes).
class TipInfo {
public:
    TipInfo(TipType tipType, TipGroup* group);
    virtual ~TipInfo() = default;
    TipInfo(const TipInfo&) = delete;
    TipInfo& operator=(const TipInfo&) = delete;

    virtual void Use() { canUse = false; }
    virtual void Recycle() { canUse = true; }
    virtual void m_Update() {}
    // Sprite name (atlas "UI") of the tip button or of the window icon.
    virtual std::string GetIconStr(bool isBtnIcon, int factoryID) const;

    TipType tipType;
    bool canUse = false;

protected:
    // Back to the group: one fewer out.
    void ReturnToGroup();

    TipGroup* m_group;
};

}  // namespace game
