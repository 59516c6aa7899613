#pragma once

#include "config/BaseRefDataMgr.h"
#include "shell/CoDelegator.h"

namespace game {

// Loads the sixteen balance tables at start-up, one table per step.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    void InitBasic() {}
    // The start-up loading sequence; every table's map is complete when it ends.
    Routine Init();
};

}  // namespace game
