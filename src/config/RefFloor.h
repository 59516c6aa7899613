#pragma once

#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "floor": one row per floor of every factory; floor ids run on across factories, ten per
// factory.
class RefFloor : public RefTable<RefFloor> {
public:
    static constexpr std::string_view ClassName = "RefFloor";
    static constexpr std::string_view KeyName = "FloorID";

    int FloorID = 0;
    int Factory = 0;
    int GrindRate = 0;
    float UnlockTime = 0.f;  // minutes; the cell is read as an integer
    game::FactoryType FactoryType{};
    int ProductID = 0;
    game::ProductType ProductType{};
    int TipModel = 0;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
