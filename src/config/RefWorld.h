#pragma once

#include <string>
#include <string_view>

#include "config/RefBase.h"

namespace game {

// Table "world": one row per world; Index runs on from 100.
class RefWorld : public RefTable<RefWorld> {
public:
    static constexpr std::string_view ClassName = "RefWorld";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    int WorldID = 0;
    std::string WorldName;
    int StartFactory = 0;
    int EndFactory = 0;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
