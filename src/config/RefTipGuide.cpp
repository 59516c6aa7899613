/*
 * Fills one guide tip record from its row.
 */
#include "config/RefTipGuide.h"

namespace game {

void RefTipGuide::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    // An empty cell reads as Upgrade, the member with value 0, and leaves no message in the log.
    TipGuideType = GetEnum<game::TipGuideType>("TipGuideType");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
    TipGuildShowType = GetEnum<game::TipGuildShowType>("TipGuildShowType");
    Time = GetFloat("Time");
}

}  // namespace game
