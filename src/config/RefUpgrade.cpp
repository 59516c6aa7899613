/*
 * Turns one table row into a research record, converting cells to numbers, text and enums.
 */
#include "config/RefUpgrade.h"

namespace game {

void RefUpgrade::LoadByLine(const TableRow& _value, int _line) {
    // The getters below name only a column, so the base must receive the row first.
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    UpgradeType = GetEnum<game::UpgradeType>("UpgradeType");
    Name = GetString("Name");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    BaseCost = GetInt("BaseCost");
    Profit = GetFloat("Profit");
    ProfitType = GetEnum<game::ProfitType>("ProfitType");
    Max = GetInt("Max");
    GrindRate = GetFloat("GrindRate");
}

}  // namespace game
