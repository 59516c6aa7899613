/*
 * Fills one boost record from its row, with RefBase::LoadByLine first so that the readers have a
 * row.
 */
#include "config/RefBoost.h"

namespace game {

void RefBoost::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    BoostType = GetEnum<game::BoostType>("BoostType");
    Multiple = GetFloat("Multiple");
    Time = GetInt("Time");
    IconStr = GetString("IconStr");
}

}  // namespace game
