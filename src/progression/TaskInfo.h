#pragma once

#include <string_view>

#include "config/ProgressionEnums.h"
#include "shell/SaveKey.h"

namespace game {

class RefTask;

// One task: completes for good when its kind's counter reaches the row's Condition.
class TaskInfo {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each task's completion flag, by its TaskId.
    static const SaveKey<int> TASK_COMPLETE;
    // The counter of each task kind, named by the kind ("SignInDay").
    static const SaveKey<TaskType> COUNTER_KEY;

    explicit TaskInfo(const RefTask* refTask);

    // Reloads the completion flag and the counter of the task's kind.
    void Refresh();
    int CurValue() const { return m_curValue; }
    void SetCurValue(int value);
    void CompleteTask();

    const RefTask* refTask;
    TaskState taskState = TaskState::Doing;

private:
    int m_curValue = 0;
};

}  // namespace game
