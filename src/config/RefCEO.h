#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/RefBase.h"

namespace game {

// Table "ceo": one row per CEO.
class RefCEO : public RefTable<RefCEO> {
public:
    static constexpr std::string_view ClassName = "RefCEO";
    static constexpr std::string_view KeyName = "Index";

    int Index = 0;
    std::string Name;
    std::string Skills;
    int Probability = 0;
    int Cost = 0;
    std::string Icon;
    std::string Desc;
    int BuildingID = 0;
    std::string BuildingName;

    void LoadByLine(const TableRow& _value, int _line) override;

    // The keys listed in Skills, in order. A piece that is not a whole number is left out and,
    // when `bad` is given, added to it.
    std::vector<int> SkillKeys(std::vector<std::string>* bad = nullptr) const;
};

}  // namespace game
