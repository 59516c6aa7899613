/*
 * Fills one floor record from its row, using the zero defaults of the RefBase readers for empty
 * cells.
 */
#include "config/RefFloor.h"

namespace game {

void RefFloor::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    FloorID = GetInt("FloorID");
    Factory = GetInt("Factory");
    GrindRate = GetInt("GrindRate");
    // The conversion is exact up to 16777216; larger integers may be rounded.
    UnlockTime = static_cast<float>(GetInt("UnlockTime"));
    FactoryType = GetEnum<game::FactoryType>("FactoryType");
    ProductID = GetInt("ProductID");
    ProductType = GetEnum<game::ProductType>("ProductType");
    TipModel = GetInt("TipModel");
}

}  // namespace game
