/*
 * Supplies what tips share: a default icon and the way back to the group, which is skipped for a
 * tip made without one.
 */
#include "progression/TipInfo.h"

#include "progression/TipGroup.h"

namespace game {

TipInfo::TipInfo(TipType type, TipGroup* group) : tipType(type), m_group(group) {}

std::string TipInfo::GetIconStr(bool /*isBtnIcon*/, int /*factoryID*/) const {
    return "tip!03";
}

void TipInfo::ReturnToGroup() {
    if (m_group) m_group->Returned(this);
}

}  // namespace game
