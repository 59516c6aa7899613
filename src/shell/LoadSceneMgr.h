#pragma once

#include <string>

#include "shell/CoDelegator.h"
#include "shell/GameStateMgr.h"
#include "shell/Singleton.h"

namespace game {

// Replaces the scene (every object not kept across scene changes) and moves on to a state.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
};

}  // namespace game
