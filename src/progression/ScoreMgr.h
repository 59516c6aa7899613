#pragma once

#include "shell/Singleton.h"

namespace game {

// The score and the best score; a new best feeds the task tracker.
class ScoreMgr : public Singleton<ScoreMgr> {
public:
    void Init();

    int Score() const { return m_score; }
    void SetScore(int score);
    int BestScore() const { return m_bestScore; }
    void SetBestScore(int score);

private:
    int m_score = 0;
    int m_bestScore = 0;
};

}  // namespace game
