/*
 * Fills one spin record from its row; Probability is read as a whole number, not a fraction.
 */
#include "config/RefSpin.h"

namespace game {

void RefSpin::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    RewardType = GetEnum<game::RewardType>("RewardType");
    Value = GetInt("Value");
    Probability = GetInt("Probability");
}

}  // namespace game
