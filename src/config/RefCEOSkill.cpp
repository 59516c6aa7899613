/*
 * Fills one CEO skill record from its row; Add is read as a float and keeps fractions.
 */
#include "config/RefCEOSkill.h"

namespace game {

void RefCEOSkill::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    CEOSkillType = GetEnum<game::CEOSkillType>("CEOSkillType");
    Desc = GetString("Desc");
    Add = GetFloat("Add");
}

}  // namespace game
