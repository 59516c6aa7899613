#include "progression/TaskInfo.h"

#include "config/RefTask.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"

namespace game {
namespace {
std::string CompleteKey(const RefTask* ref) {
    return std::string(TaskInfo::TASK_COMPLETE) + std::to_string(ref->TaskId);
}
}  // namespace

TaskInfo::TaskInfo(const RefTask* ref) : refTask(ref) {
    Refresh();
}

void TaskInfo::Refresh() {
    taskState =
        LocalSave::GetBool(CompleteKey(refTask), false) ? TaskState::Complete : TaskState::Doing;
    SetCurValue(LocalSave::GetInt(refTask->TaskType, 0));
}

void TaskInfo::SetCurValue(int value) {
    m_curValue = value;
    if (taskState == TaskState::Doing && value >= refTask->Condition) CompleteTask();
}

void TaskInfo::CompleteTask() {
    LocalSave::SetBool(CompleteKey(refTask), true);
    Refresh();
    Send::SendMsg(SendType::TaskComplete, {int32_t{refTask->TaskId}});
}

}  // namespace game
