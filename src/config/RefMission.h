/*
 * Declares the record for mission rows, which mixes enums from the economy and progression headers
 * with plain numbers and text.
 */
#pragma once

#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "config/ProgressionEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "mission": one row per table mission.
class RefMission : public RefTable<RefMission> {
public:
    static constexpr std::string_view ClassName = "RefMission";
    // Must match the column header in the table, as LoadByLine reads the same column into
    // MissionId.
    static constexpr std::string_view KeyName = "MissionId";

    int MissionId = 0;
    game::MissionType MissionType{};
    game::MissionMethod MissionMethod{};
    int FactorId = 0;
    int Condition = 0;
    std::string Desc;
    game::RewardType RewardType{};
    int RewardValue = 0;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
