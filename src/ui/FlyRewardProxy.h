#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "actions/PlayerActions.h"
#include "platform/tween/Tween.h"
#include "shell/CoDelegator.h"
#include "shell/Send.h"

namespace platform {
class SceneObject;
class Button;
}  // namespace platform

namespace game {

// The flying bonus of the main screen ("Root/FlyReward"): a flyer that enters, drifts, and
// leaves after 30 s unless tapped; tapping it offers its bonus in FlyRewardWindow. Positions
// are world positions (one unit is 100 reference pixels from the screen's centre).
class FlyRewardProxy {
public:
    static constexpr float ANIM_TIME = 4.f;
    static constexpr float WAIT_TIME = 3.f;
    static constexpr float Z_POS = 99.f;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.f;

    explicit FlyRewardProxy(platform::SceneObject* go);
    ~FlyRewardProxy();
    void OnOpen();
    void OnClose();
    void Update();

    // The flyer appears (income permitting).
    void Show();
    void OnTap();
    void Hide();
    static std::vector<glm::vec3> GetMovePath(glm::vec3 start, glm::vec3 end, int n);
    static void GetMovePath(glm::vec3 start, glm::vec3 end, int n, std::vector<glm::vec3>& out);
    bool flying() const;

    platform::SceneObject* ItemGO = nullptr;
    int dir = 1;
    float startTime = 0.f;
    platform::Button* btnReward = nullptr;
    glm::vec3 spawnPos{6.5f, 2.5f, 99.f};
    glm::vec3 repePos{2.f, 6.5f, 99.f};
    glm::vec3 offsetPos{0.f, -1.f, 0.f};
    platform::TweenHandle moveTW, repeTW;
    bool isRecycle = false;
    platform::TweenHandle coDelay;
    double reward = 0.0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    std::vector<platform::SceneObject*> rewardModelList;
    std::vector<glm::vec3> posList;

private:
    void OnShowFlyReward(Payload);
    void ResetFlight();
    void Drift();
    void PickTarget();
    void StopMotion();
    void Leave();
    std::vector<glm::vec3> m_path;
    bool m_open = false;
    int m_tapListener = 0;
};

}  // namespace game
