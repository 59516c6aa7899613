/*
 * Fills one CEO record from its row and splits the comma-separated Skills text into integer keys
 * on request.
 */
#include "config/RefCEO.h"

#include "shell/NumberText.h"

namespace game {

void RefCEO::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Name = GetString("Name");
    Skills = GetString("Skills");
    Probability = GetInt("Probability");
    Cost = GetInt("Cost");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    BuildingID = GetInt("BuildingID");
    BuildingName = GetString("BuildingName");
}

}  // namespace game

namespace game {

// Skills "3,x,7," gives the keys 3 and 7, and puts "x" and an empty string in bad; empty Skills
// gives no keys.
std::vector<int> RefCEO::SkillKeys(std::vector<std::string>* bad) const {
    std::vector<int> keys;
    std::string_view rest = Skills;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        if (auto key = NumberText::ParseInt32(piece))
            keys.push_back(*key);
        else if (bad)
            bad->emplace_back(piece);
        // Must come before remove_prefix: npos + 1 wraps to 0, so the last piece would be parsed
        // for ever.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
        if (rest.empty() && bad) bad->emplace_back();  // a trailing comma
    }
    return keys;
}

}  // namespace game
