/*
 * Copies one world's keys, name and two factory numbers from its table row.
 */
#include "config/RefWorld.h"

namespace game {

void RefWorld::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    // The column is MapName, not WorldName.
    WorldName = GetString("MapName");
    StartFactory = GetInt("StartFactory");
    EndFactory = GetInt("EndFactory");
}

}  // namespace game
