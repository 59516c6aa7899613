#pragma once

#include <memory>
#include <vector>

#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class TaskInfo;

// The task tracker: one task per task row; counter changes re-check the tasks of that kind.
class TaskMgr : public Singleton<TaskMgr> {
public:
    TaskMgr();
    ~TaskMgr() override;

    void Init();
    void InitList();
    void Clear();

    TaskInfo* GetTaskInfo(int taskId) const;
    bool TaskHasComplete(int taskId) const;

    const std::vector<std::unique_ptr<TaskInfo>>& taskInfoList() const { return m_taskInfoList; }

private:
    void OnTaskValueChange(Payload objs);

    std::vector<std::unique_ptr<TaskInfo>> m_taskInfoList;
};

}  // namespace game
