#pragma once

#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "map": one row per factory, keyed by factory id.
class RefMap : public RefTable<RefMap> {
public:
    static constexpr std::string_view ClassName = "RefMap";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    std::string MapName;
    bool ShowZoo = false;
    game::FactoryType FactoryType{};

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
