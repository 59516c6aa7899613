/*
 * Keeps the count of tips out and TipMgr's list of them in step: showing adds to both before the
 * ShowTip message goes out, and returning takes from both.
 */
#include "progression/TipGroup.h"

#include "progression/TipInfo.h"
#include "progression/TipMgr.h"
#include "shell/Send.h"

namespace game {

TipGroup::~TipGroup() = default;

void TipGroup::ShowTip(TipInfo* tip) {
    ChangeShowCount(1);
    TipMgr::Instance().AddOutTip(tip);
    Send::SendMsg(SendType::ShowTip, {Arg::Object<TipInfo>(tip)});
}

void TipGroup::Returned(TipInfo* tip) {
    TipMgr::Instance().RemoveOutTip(tip);
    ChangeShowCount(-1);
}

}  // namespace game
