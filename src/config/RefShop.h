/*
 * Declares the record for shop rows, found by item id through the inherited GetRef.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "shop": one row per shop item.
class RefShop : public RefTable<RefShop> {
public:
    static constexpr std::string_view ClassName = "RefShop";
    static constexpr std::string_view KeyName = "ItemId";

    int ItemId = 0;
    // The empty braces start the enum at 0, the same value an empty cell gives.
    game::UnLockType UnLockType{};
    game::ItemType ItemType{};
    int Param = 0;
    int Value = 0;
    std::string Desc;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
