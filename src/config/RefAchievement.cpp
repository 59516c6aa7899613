/*
 * Fills one achievement record from its table row; the base call comes first because the typed
 * readers take their cells from the row it stores.
 */
#include "config/RefAchievement.h"

namespace game {

void RefAchievement::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    AchievementType = GetEnum<game::AchievementType>("AchievementType");
    Desc = GetString("Desc");
    ProductID = GetInt("ProductID");
    Condition = GetInt("Condition");
    Profit = GetFloat("Profit");
    Difficulty = GetFloat("Difficulty");
}

}  // namespace game
