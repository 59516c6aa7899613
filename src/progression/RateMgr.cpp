#include "progression/RateMgr.h"

#include "platform/core/Log.h"
#include "shell/UiBridge.h"

namespace game {

void RateMgr::InitMsg() {
    Send::RegisterMsg(SendType::ShowRate, BroadcastCallBack::Make<&RateMgr::OnShowRate>(this));
}

void RateMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowRate, BroadcastCallBack::Make<&RateMgr::OnShowRate>(this));
}

void RateMgr::ShowRateWindow(int floorID, int lv) {
    auto it = floorLvDic.find(floorID);
    if (it != floorLvDic.end() && it->second == lv) UiBridge::OpenWindow(RATE_WINDOW, 0);
}

void RateMgr::ShowRate() {
    // No native store dialog on this platform: the call is recorded in the log and the player
    // is thanked.
    platform::Log::Info("com.aar.rate.RateUtils.ShowRate");
    UiBridge::ShowTip(RATE_THANKS);
}

}  // namespace game
