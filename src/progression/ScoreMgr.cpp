/*
 * Keeps the current score in memory and the best score in the save as well, sending messages when
 * either is set.
 */
#include "progression/ScoreMgr.h"

#include "config/ProgressionEnums.h"
#include "progression/TaskInfo.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"

namespace game {

void ScoreMgr::Init() {
    m_bestScore = LocalSave::GetInt(TaskInfo::COUNTER_KEY.Name(TaskType::BestScore), 0);
}

void ScoreMgr::SetScore(int score) {
    const int old = m_score;
    m_score = score;
    if (score > m_bestScore) SetBestScore(score);
    Send::SendMsg(SendType::ScoreChange, {int32_t{score - old}, int32_t{score}});
}

void ScoreMgr::SetBestScore(int score) {
    m_bestScore = score;
    // Saved before the message goes out, because TaskInfo rereads this counter from the save.
    LocalSave::SetInt(TaskInfo::COUNTER_KEY.Name(TaskType::BestScore), score);
    Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore});
}

}  // namespace game
