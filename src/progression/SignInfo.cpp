/*
 * Works out whether a calendar day is signed, open or locked from SignMgr's saved count and its
 * dayInterval.
 */
#include "progression/SignInfo.h"

#include "config/RefSign.h"
#include "progression/SignMgr.h"

namespace game {

SignInfo::SignInfo(const RefSign* ref) : refSign(ref) {
    Refresh();
}

void SignInfo::Refresh() {
    const SignMgr& mgr = SignMgr::Instance();
    // With a count of 3, day 4 opens once dayInterval reaches 1.
    if (mgr.SignDay() >= refSign->Day)
        signState = SignState::Signed;
    else if (refSign->Day == mgr.SignDay() + 1 && mgr.dayInterval >= 1)
        signState = SignState::CanSign;
    else
        signState = SignState::SignLock;
}

}  // namespace game
