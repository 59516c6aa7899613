#include "economy/BoostInfo.h"

#include "config/RefBoost.h"
#include "economy/BoostMgr.h"
#include "platform/core/Log.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

BoostInfo::BoostInfo(const RefBoost* ref) : refBoost(ref), index(ref->Index) {
    m_boostBackpack = SaveBounds::ReadInt(std::string(BOOST_BACKPACK_KEY) + std::to_string(index),
                                          0, 0, SaveBounds::MAX_COUNT);
}

void BoostInfo::SetBoostBackpack(int count) {
    m_boostBackpack = count;
    LocalSave::SetInt(std::string(BOOST_BACKPACK_KEY) + std::to_string(index), count);
    Send::SendMsg(SendType::BoostBackpackChange);
}

void BoostInfo::Use(int count) {
    if (count > m_boostBackpack) {
        platform::Log::Info("Not much boost_" + std::to_string(index));
        return;
    }
    SetBoostBackpack(m_boostBackpack - count);
    BoostMgr::Instance().AddTime(refBoost->BoostType, static_cast<int64_t>(refBoost->Time) * count);
}

void BoostInfo::Add(bool /*showTip*/) {
    SetBoostBackpack(m_boostBackpack + 1);
}

}  // namespace game
