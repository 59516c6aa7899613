/*
 * Declares the record for achievement rows; the RefTable base gives it a static map and the GetRef
 * lookup by key.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/ProgressionEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "achievement": one row per achievement.
class RefAchievement : public RefTable<RefAchievement> {
public:
    static constexpr std::string_view ClassName = "RefAchievement";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    int WorldID = 0;
    // The game:: prefix is required because the member has the same name as its type.
    game::AchievementType AchievementType{};
    std::string Desc;
    int ProductID = 0;
    int Condition = 0;
    float Profit = 0.f;
    float Difficulty = 0.f;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
