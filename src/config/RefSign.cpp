/*
 * Fills one sign-in record from its row, storing the row before any reader runs.
 */
#include "config/RefSign.h"

namespace game {

void RefSign::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    RewardType = GetEnum<game::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

}  // namespace game
