#pragma once

#include <string>
#include <string_view>

#include "config/RefBase.h"

namespace game {

// Table "units": the suffixes of the big-number notation, keyed 0, 1, 2, ....
class RefUnits : public RefTable<RefUnits> {
public:
    static constexpr std::string_view ClassName = "RefUnits";
    static constexpr std::string_view KeyName = "UnitsID";

    int UnitsID = 0;
    std::string Part;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
