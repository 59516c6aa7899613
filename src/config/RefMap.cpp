/*
 * Fills one map record from its row; an empty ShowZoo cell reads as false without a report.
 */
#include "config/RefMap.h"

namespace game {

void RefMap::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    MapName = GetString("MapName");
    ShowZoo = GetBool("ShowZoo");
    FactoryType = GetEnum<game::FactoryType>("FactoryType");
}

}  // namespace game
