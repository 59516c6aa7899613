/*
 * Tracks one task by comparing its kind's saved counter with the row's Condition. Refresh loads
 * both the flag and the counter, and reaching the Condition saves the flag and sends TaskComplete.
 */
#include "progression/TaskInfo.h"

#include "config/Records.h"
#include "config/RefTask.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {
namespace {
std::string CompleteKey(const RefTask* ref) {
    return TaskInfo::TASK_COMPLETE.Name(ref->TaskId);
}
}  // namespace

SaveKeyGroup& TaskInfo::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> TaskInfo::TASK_COMPLETE{Keys(), "TaskComplete{}", SaveRule::Bool(),
                                           [] { return EachRecord(&RefTask::TaskId); }};
const SaveKey<TaskType> TaskInfo::COUNTER_KEY{Keys(), "{}", SaveRule::Count(),
                                              EachMember<TaskType>};

TaskInfo::TaskInfo(const RefTask* ref) : refTask(ref) {
    Refresh();
}

void TaskInfo::Refresh() {
    // Loaded before the counter, because SetCurValue tests the state.
    taskState =
        LocalSave::GetBool(CompleteKey(refTask), false) ? TaskState::Complete : TaskState::Doing;
    SetCurValue(SaveBounds::Read(COUNTER_KEY, 0, refTask->TaskType));
}

void TaskInfo::SetCurValue(int value) {
    m_curValue = value;
    if (taskState == TaskState::Doing && value >= refTask->Condition) CompleteTask();
}

void TaskInfo::CompleteTask() {
    // Must be saved before Refresh: that call comes back through SetCurValue, and only the
    // Complete state read from this flag stops it from completing again.
    LocalSave::SetBool(CompleteKey(refTask), true);
    Refresh();
    Send::SendMsg(SendType::TaskComplete, {int32_t{refTask->TaskId}});
}

}  // namespace game
