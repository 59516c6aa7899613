#pragma once

#include <string>
#include <string_view>

#include "config/RefBase.h"

namespace game {

// Table "tipnews": one row per news tip.
class RefTipNews : public RefTable<RefTipNews> {
public:
    static constexpr std::string_view ClassName = "RefTipNews";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    std::string Title;
    std::string Desc;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
