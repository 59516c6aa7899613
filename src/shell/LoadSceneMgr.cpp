/*
 * Shows the loading state, reloads the active scene under the given name and enters the next
 * state, either within the call or over frames. With no active scene the reload is skipped, but
 * the state still changes.
 */
#include "shell/LoadSceneMgr.h"

#include "shell/Send.h"

namespace game {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::StartSequence(LoadSceneAsyn(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    if (auto* scene = platform::Scene::Active()) scene->Reload(sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value because the coroutine outlives the call that started it.
Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    // Our scenes load in one step; the progress still goes out once before the switch.
    float progress = 0.f;
    // Runs once: progress 0 goes out, and the reload follows a frame later.
    while (progress < 1.f) {
        Send::SendMsg(SendType::LoadingProgress, {progress});
        co_await NextFrame{};
        if (auto* scene = platform::Scene::Active()) scene->Reload(sceneName);
        progress = 1.f;
    }
    GameStateMgr::Instance().SwitchState(nextState);
}

}  // namespace game
