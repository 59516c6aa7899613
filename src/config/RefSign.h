#pragma once

#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "sign": one row per day of the sign-in calendar (not loaded at start-up).
class RefSign : public RefTable<RefSign> {
public:
    static constexpr std::string_view ClassName = "RefSign";
    static constexpr std::string_view KeyName = "Day";

    int Day = 0;
    game::RewardType RewardType{};
    int RewardNum = 0;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
