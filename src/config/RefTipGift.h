/*
 * Declares the record for gift tip rows, looked up by Index through RefTable.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/ProgressionEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "tipgift": one row per gift tip.
class RefTipGift : public RefTable<RefTipGift> {
public:
    // Also the name that GetRef logs when a key is not found.
    static constexpr std::string_view ClassName = "RefTipGift";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    game::TipGiftType TipGiftType{};
    std::string Desc;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
