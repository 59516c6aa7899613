/*
 * Owns the tasks built from the table and rechecks them when a TaskValueChange message reports
 * that a counter moved. The message names only the kind, so each matching task rereads its own
 * value from the save. The shop looks up tasks here by id.
 */
#include "progression/TaskMgr.h"

#include "config/Records.h"
#include "config/RefTask.h"
#include "platform/core/Log.h"
#include "progression/TaskInfo.h"

namespace game {

TaskMgr::TaskMgr() = default;
TaskMgr::~TaskMgr() = default;

void TaskMgr::Init() {
    // The list is filled before the handler is registered, since the handler walks it.
    InitList();
    Send::RegisterMsg(SendType::TaskValueChange,
                      BroadcastCallBack::Make<&TaskMgr::OnTaskValueChange>(this));
}

void TaskMgr::InitList() {
    // Destroys the old tasks, so pointers from GetTaskInfo must not be kept across this call.
    m_taskInfoList.clear();
    for (const RefTask* r : Records<RefTask>())
        m_taskInfoList.push_back(std::make_unique<TaskInfo>(r));
}

void TaskMgr::Clear() {
    Send::UnregisterMsg(SendType::TaskValueChange,
                        BroadcastCallBack::Make<&TaskMgr::OnTaskValueChange>(this));
}

void TaskMgr::OnTaskValueChange(Payload objs) {
    // Without a kind every task is re-checked.
    const bool all = objs.empty();
    const TaskType type = all ? TaskType::Nothing : objs[0].Get<TaskType>();
    for (const auto& task : m_taskInfoList)
        if (all || task->refTask->TaskType == type) task->Refresh();
}

TaskInfo* TaskMgr::GetTaskInfo(int taskId) const {
    for (const auto& task : m_taskInfoList)
        if (task->refTask->TaskId == taskId) return task.get();
    return nullptr;
}

bool TaskMgr::TaskHasComplete(int taskId) const {
    const TaskInfo* task = GetTaskInfo(taskId);
    if (!task) {
        platform::Log::Error("taskinfo is null:" + std::to_string(taskId));
        return false;
    }
    return task->taskState == TaskState::Complete;
}

}  // namespace game
