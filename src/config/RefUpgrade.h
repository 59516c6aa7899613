/*
 * Holds one research item as loaded from its table row; the defaults stand until LoadByLine
 * overwrites them.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "upgrade": one row per research item.
class RefUpgrade : public RefTable<RefUpgrade> {
public:
    static constexpr std::string_view ClassName = "RefUpgrade";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    int WorldID = 0;
    // The type is qualified because the member's own name hides it inside this class.
    game::UpgradeType UpgradeType{};
    std::string Name;
    std::string Icon;
    std::string Desc;
    int BaseCost = 0;
    float Profit = 0.f;
    game::ProfitType ProfitType{};
    int Max = 0;
    float GrindRate = 0.f;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
