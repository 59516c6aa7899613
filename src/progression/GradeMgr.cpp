#include "progression/GradeMgr.h"

#include "shell/LocalSave.h"

namespace game {

void GradeMgr::Init() {
    m_curGrade = LocalSave::GetInt(GRADE, 1);
    MaxExpCalculation();
    m_curExp = 0;
}

void GradeMgr::SetCurGrade(int grade) {
    const int old = m_curGrade;
    m_curGrade = grade;
    LocalSave::SetInt(GRADE, grade);
    MaxExpCalculation();
    Send::SendMsg(SendType::GradeChange, {int32_t{grade - old}, int32_t{grade}});
}

void GradeMgr::SetCurExp(int exp) {
    const int previous = m_curExp;
    m_curExp = exp;
    if (exp >= m_maxExp) {
        m_curExp = exp - m_maxExp;
        SetCurGrade(m_curGrade + 1);
    }
    Send::SendMsg(SendType::ExpChange,
                  {int32_t{exp - previous}, int32_t{m_curExp}, int32_t{m_maxExp}});
}

}  // namespace game
