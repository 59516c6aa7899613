#pragma once

#include <cstdint>
#include <string_view>

#include "shell/SaveKey.h"
#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

// The first-time guidance: which one next thing a new player is shown (build the first floor,
// collect, upgrade a floor). Steps only go forward; once done it never shows again (saved).
enum class GuideStep : int32_t { Build = 0, Collect = 1, Upgrade = 2, Done = 3 };

class GuideMgr : public Singleton<GuideMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> STEP_KEY;

    void Init();
    void Clear() { ClearMsg(); }
    GuideStep Step() const { return m_step; }
    bool Active() const { return m_step != GuideStep::Done; }
    // A floor was upgraded past its build at some time.
    bool HasUpgraded() const { return m_step == GuideStep::Done; }

private:
    void InitMsg();
    void ClearMsg();
    void SetStep(GuideStep step);
    void OnFloorUnlock(Payload);
    void OnCollect(Payload);
    void OnFloorUpgrade(Payload objs);

    GuideStep m_step = GuideStep::Build;
};

}  // namespace game
