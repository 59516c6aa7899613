/*
 * Keeps the player's stock of one boost item. After loading, changes go through SetBoostBackpack,
 * which updates memory, writes the save and then announces the change. Using items takes them from
 * the stock first and then hands their combined duration to the boost manager.
 */
#include "economy/BoostInfo.h"

#include "config/Records.h"
#include "config/RefBoost.h"
#include "economy/BoostMgr.h"
#include "platform/core/Log.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& BoostInfo::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> BoostInfo::BOOST_BACKPACK_KEY{Keys(), "BoostBackpack_{}", SaveRule::Count(),
                                                 [] { return EachRecord(&RefBoost::Index); }};

BoostInfo::BoostInfo(const RefBoost* ref) : refBoost(ref), index(ref->Index) {
    m_boostBackpack = SaveBounds::Read(BOOST_BACKPACK_KEY, 0, index);
}

void BoostInfo::SetBoostBackpack(int count) {
    m_boostBackpack = count;
    LocalSave::SetInt(BOOST_BACKPACK_KEY.Name(index), count);
    Send::SendMsg(SendType::BoostBackpackChange);
}

void BoostInfo::Use(int count) {
    if (count > m_boostBackpack) {
        platform::Log::Info("Not much boost_" + std::to_string(index));
        return;
    }
    SetBoostBackpack(m_boostBackpack - count);
    // Widened to 64 bits before multiplying, so a large count cannot overflow int; three items of
    // 600 add 1800.
    BoostMgr::Instance().AddTime(refBoost->BoostType, static_cast<int64_t>(refBoost->Time) * count);
}

void BoostInfo::Add(bool /*showTip*/) {
    SetBoostBackpack(m_boostBackpack + 1);
}

}  // namespace game
