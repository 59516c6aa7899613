#pragma once

#include "shell/CoDelegator.h"
#include "shell/Singleton.h"

namespace game {

// Loads the balance tables at start-up, one table per step.
class RefDataMgr : public Singleton<RefDataMgr> {
public:
    void InitBasic() {}
    Sequence Init();
};

}  // namespace game
