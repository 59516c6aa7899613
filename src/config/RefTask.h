#pragma once

#include <string_view>

#include "config/ProgressionEnums.h"
#include "config/RefBase.h"

namespace game {

// Table "task": one row per task (not loaded at start-up).
class RefTask : public RefTable<RefTask> {
public:
    static constexpr std::string_view ClassName = "RefTask";
    static constexpr std::string_view KeyName = "TaskId";

    int TaskId = 0;
    game::TaskType TaskType{};
    int Condition = 0;

    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace game
