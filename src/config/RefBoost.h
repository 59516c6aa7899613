/*
 * Declares the record for boost rows, kept in the static map that RefTable gives each record
 * class.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "boost": one row per boost item.
class RefBoost : public RefTable<RefBoost> {
public:
    // TableNameOf derives the table name from this text, so RefBoost gives "boost".
    static constexpr std::string_view ClassName = "RefBoost";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    game::BoostType BoostType{};
    float Multiple = 0.f;
    int Time = 0;
    std::string IconStr;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
