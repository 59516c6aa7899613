/*
 * Fills one gift tip record from its row; an empty TipGiftType cell reads as None.
 */
#include "config/RefTipGift.h"

namespace game {

void RefTipGift::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    TipGiftType = GetEnum<game::TipGiftType>("TipGiftType");
    Desc = GetString("Desc");
}

}  // namespace game
