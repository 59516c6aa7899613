/*
 * Declares the record for wheel sectors, with its map and lookup inherited from RefTable.
 */
#pragma once

#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "spin": one row per wheel sector.
class RefSpin : public RefTable<RefSpin> {
public:
    static constexpr std::string_view ClassName = "RefSpin";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    // Qualified because the member name hides the enum's name inside the class.
    game::RewardType RewardType{};
    int Value = 0;
    int Probability = 0;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
