#pragma once

#include <string_view>

#include "config/ProgressionEnums.h"

namespace game {

class RefTask;

// One task: completes for good when its kind's counter reaches the row's Condition.
class TaskInfo {
public:
    static constexpr std::string_view TASK_COMPLETE = "TaskComplete";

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
