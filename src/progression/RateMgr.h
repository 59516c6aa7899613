#pragma once

#include <map>
#include <string_view>

#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

// The store-rating prompt: opens once floor 1 reaches level 15 (while the first factory has only
// that floor).
class RateMgr : public Singleton<RateMgr> {
public:
    static constexpr std::string_view RATE_WINDOW = "RateWindow";
    // The toast of the rating dialog's stand-in.
    static constexpr std::string_view RATE_THANKS = "Thank you for rating Idle Factory!";

    void Init() { InitMsg(); }
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    void ShowRateWindow(int floorID, int lv);
    // The platform's native rating dialog.
    void ShowRate();

    // Floor id -> the level at which the prompt opens.
    const std::map<int, int> floorLvDic{{1, 15}};

private:
    void OnShowRate(Payload objs) {
        ShowRateWindow(objs[0].Get<int32_t>(), objs[1].Get<int32_t>());
    }
};

}  // namespace game
