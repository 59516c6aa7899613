/*
 * Copies one suffix and its numeric key from a table row.
 */
#include "config/RefUnits.h"

namespace game {

void RefUnits::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

}  // namespace game
