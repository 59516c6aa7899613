#pragma once

#include <string_view>

#include "config/RefBase.h"

namespace game {

// Table "product": one row per floor level.
class RefProduct : public RefTable<RefProduct> {
public:
    static constexpr std::string_view ClassName = "RefProduct";
    static constexpr std::string_view KeyName = "Lv";

    int Lv = 0;
    float Speed = 0.f;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
