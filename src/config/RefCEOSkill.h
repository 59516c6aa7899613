#pragma once

#include <string>
#include <string_view>

#include "config/EconomyEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "ceoskill": one row per CEO skill, keyed as listed in RefCEO.Skills.
class RefCEOSkill : public RefTable<RefCEOSkill> {
public:
    static constexpr std::string_view ClassName = "RefCEOSkill";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    game::CEOSkillType CEOSkillType{};
    std::string Desc;
    float Add = 0.f;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
