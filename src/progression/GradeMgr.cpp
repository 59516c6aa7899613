/*
 * Keeps the player grade in the save and turns experience into grade-ups, with the setters
 * announcing the changes as messages; experience itself is not stored, so Init starts it again at
 * 0.
 */
#include "progression/GradeMgr.h"

#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"

namespace game {

SaveKeyGroup& GradeMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> GradeMgr::GRADE{Keys(), "Grade", SaveRule::Range(1, SaveRule::MAX_COUNT)};

void GradeMgr::Init() {
    m_curGrade = SaveBounds::Read(GRADE, 1);
    MaxExpCalculation();
    m_curExp = 0;
}

void GradeMgr::SetCurGrade(int grade) {
    const int old = m_curGrade;
    m_curGrade = grade;
    LocalSave::SetInt(GRADE.Name(), grade);
    MaxExpCalculation();
    Send::SendMsg(SendType::GradeChange, {int32_t{grade - old}, int32_t{grade}});
}

void GradeMgr::SetCurExp(int exp) {
    const int previous = m_curExp;
    m_curExp = exp;
    // The old limit has to be subtracted before SetCurGrade recalculates it: at grade 1, 250
    // against 200 leaves 50 towards the 300 of grade 2.
    if (exp >= m_maxExp) {
        m_curExp = exp - m_maxExp;
        SetCurGrade(m_curGrade + 1);
    }
    Send::SendMsg(SendType::ExpChange,
                  {int32_t{exp - previous}, int32_t{m_curExp}, int32_t{m_maxExp}});
}

}  // namespace game
