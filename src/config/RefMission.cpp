/*
 * Fills one mission record from its row, turning three of the cells into enums.
 */
#include "config/RefMission.h"

namespace game {

void RefMission::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    MissionId = GetInt("MissionId");
    // A number without a member name is kept as it is, so this can hold a value outside
    // MissionType.
    MissionType = GetEnum<game::MissionType>("MissionType");
    MissionMethod = GetEnum<game::MissionMethod>("MissionMethod");
    FactorId = GetInt("FactorId");
    Condition = GetInt("Condition");
    Desc = GetString("Desc");
    RewardType = GetEnum<game::RewardType>("RewardType");
    RewardValue = GetInt("RewardValue");
}

}  // namespace game
