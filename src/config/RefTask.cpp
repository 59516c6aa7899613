/*
 * Fills one task record from its row; an empty Condition reads as 0.
 */
#include "config/RefTask.h"

namespace game {

void RefTask::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<game::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

}  // namespace game
