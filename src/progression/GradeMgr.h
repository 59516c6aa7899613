#pragma once

#include <string_view>

#include "shell/SaveKey.h"
#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

// The player grade and its experience (next grade at 100 x grade + 100).
class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr int DefaultMaxExp = 100;
    static constexpr int GradeMaxExp = 100;
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> GRADE;

    void Init();

    int CurGrade() const { return m_curGrade; }
    void SetCurGrade(int grade);
    int CurExp() const { return m_curExp; }
    // Reaching the needed experience raises the grade by one and keeps the rest.
    void SetCurExp(int exp);
    int MaxExp() const { return m_maxExp; }
    void OnExpAdd(Payload objs) { SetCurExp(m_curExp + objs[0].Get<int32_t>()); }
    void MaxExpCalculation() { m_maxExp = GradeMaxExp * m_curGrade + DefaultMaxExp; }

private:
    int m_curGrade = 1;
    int m_maxExp = 200;
    int m_curExp = 0;
};

}  // namespace game
