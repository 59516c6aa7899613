/*
 * Fills one shop record from its row; enum cells may hold a member name in any letter case or a
 * number.
 */
#include "config/RefShop.h"

namespace game {

void RefShop::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<game::UnLockType>("UnLockType");
    ItemType = GetEnum<game::ItemType>("ItemType");
    Param = GetInt("Param");
    Value = GetInt("Value");
    Desc = GetString("Desc");
}

}  // namespace game
