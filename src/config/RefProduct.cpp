/*
 * Fills one product record from its row, keyed by level.
 */
#include "config/RefProduct.h"

namespace game {

void RefProduct::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Lv = GetInt("Lv");
    Speed = GetFloat("Speed");
}

}  // namespace game
