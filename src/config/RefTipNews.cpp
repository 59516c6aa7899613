/*
 * Copies one tip's index, title and text from its table row.
 */
#include "config/RefTipNews.h"

namespace game {

void RefTipNews::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Title = GetString("Title");
    Desc = GetString("Desc");
}

}  // namespace game
