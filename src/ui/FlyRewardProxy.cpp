#include "ui/FlyRewardProxy.h"

#include <algorithm>

#include "economy/BoostMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "shell/Util.h"
#include "ui/FlyRewardWindow.h"
#include "ui/UiNodes.h"

namespace game {

using platform::Tweens;

FlyRewardProxy::FlyRewardProxy(platform::SceneObject* go) : ItemGO(go) {
    spawnPos += offsetPos;
    repePos += offsetPos;
    // The bonus hovers in the band under the currency bar, between the side columns, so it
    // never sits over the build sign, a floor's panel or the bottom bar.
    posList = {glm::vec3(2.f, 6.5f, 99.f) + offsetPos, glm::vec3(0.f, 5.5f, 100.f) + offsetPos,
               glm::vec3(2.f, 4.5f, 99.f) + offsetPos};
    btnReward = Need(go, nodes::fly_reward::Button);
    if (platform::Transform* fly = Need(go, nodes::fly_reward::Models))
        for (platform::Transform* c : fly->children()) rewardModelList.push_back(c->gameObject());
    if (btnReward) m_tapListener = btnReward->onClick.Add([this] { OnTap(); });
    if (ItemGO) ItemGO->SetActive(false);
    // Registered for the run: an announcement that finds no flyer to show still reports back.
    Send::RegisterMsg(SendType::ShowFlyReward,
                      BroadcastCallBack::Make<&FlyRewardProxy::OnShowFlyReward>(this));
}

FlyRewardProxy::~FlyRewardProxy() {
    StopMotion();
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::ShowFlyReward,
                            BroadcastCallBack::Make<&FlyRewardProxy::OnShowFlyReward>(this));
}

void FlyRewardProxy::OnOpen() {
    m_open = true;
}

void FlyRewardProxy::OnClose() {
    m_open = false;
    if (flying()) Hide();
}

bool FlyRewardProxy::flying() const {
    return ItemGO && ItemGO->activeSelf();
}

void FlyRewardProxy::OnShowFlyReward(Payload) {
    if (!m_open || !ItemGO) {
        // No main screen to fly over: as if the flyer had come and gone.
        Send::SendMsg(SendType::HideFlyReward);
        return;
    }
    Show();
}

void FlyRewardProxy::Show() {
    isRecycle = false;
    ResetFlight();
    const std::optional<FlyOffer>& offer = BoostMgr::Instance().flyOffer();
    if (!offer) {
        // No flyer announced; report back so the next announcement comes.
        StopMotion();
        Send::SendMsg(SendType::HideFlyReward);
        return;
    }
    curRewardType = offer->type;
    reward = offer->coinReward;
    const char* model = "Bonus_3";
    switch (curRewardType) {
        case FlyRewardType::Coin:
            model = "Bonus_3";
            break;
        case FlyRewardType::AutoCollect:
            model = "Bonus_1";
            break;
        case FlyRewardType::Boost:
            model = "Bonus_2";
            break;
    }
    for (platform::SceneObject* m : rewardModelList) m->SetActive(m->name() == model);
    ItemGO->SetActive(true);
}

void FlyRewardProxy::PickTarget() {
    if (posList.empty()) return;
    for (int guard = 0; guard < 64; ++guard) {
        const glm::vec3 p = posList[static_cast<size_t>(
            platform::Random::Range(0, static_cast<int>(posList.size())))];
        if (p != repePos) {
            repePos = p;
            return;
        }
    }
}

void FlyRewardProxy::ResetFlight() {
    StopMotion();
    PickTarget();
    isRecycle = false;
    if (!ItemGO) return;
    ItemGO->transform()->SetPosition(spawnPos);
    dir = 1;
    startTime = static_cast<float>(platform::Time::time());
    moveTW = Tweens::Move(ItemGO->transform(), repePos, 2.f)
                 .SetEase(platform::Ease::InOutQuad)
                 .OnComplete([this] { Drift(); });
}

void FlyRewardProxy::Drift() {
    PickTarget();
    dir = -dir;
    const glm::vec3 end(repePos.x * static_cast<float>(dir), repePos.y, repePos.z);
    GetMovePath(ItemGO->transform()->position(), end, 5, m_path);
    repeTW =
        Tweens::Path(ItemGO->transform(), m_path, ANIM_TIME, platform::PathType::CatmullRom, 10)
            .SetEase(platform::Ease::InOutQuad);
    // The next drift in 7 s of game time (a timer on the tween manager: nothing allocated).
    coDelay.Kill();
    coDelay = Tweens::Delay(ANIM_TIME + WAIT_TIME).OnComplete([this] { Drift(); });
}

std::vector<glm::vec3> FlyRewardProxy::GetMovePath(glm::vec3 start, glm::vec3 end, int n) {
    std::vector<glm::vec3> pts;
    GetMovePath(start, end, n, pts);
    return pts;
}

void FlyRewardProxy::GetMovePath(glm::vec3 start, glm::vec3 end, int n,
                                 std::vector<glm::vec3>& pts) {
    pts.resize(static_cast<size_t>(std::max(n, 0)));
    if (n <= 0) return;
    pts[0] = {start.x, start.y * 1.2f, start.z};
    for (int i = 1; i < n; ++i) {
        const float r = (i % 2 == 1) ? platform::Random::Range(0.05f, 0.15f)
                                     : platform::Random::Range(-0.15f, -0.05f);
        pts[static_cast<size_t>(i)] = {
            pts[static_cast<size_t>(i - 1)].x + (end.x - start.x) / static_cast<float>(n),
            start.y * 1.2f + r, Z_POS};
    }
    pts[static_cast<size_t>(n - 1)] = end;
}

void FlyRewardProxy::StopMotion() {
    moveTW.Kill();
    repeTW.Kill();
    coDelay.Kill();
}

void FlyRewardProxy::Leave() {
    isRecycle = true;
    StopMotion();
    const glm::vec3 end(spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z);
    GetMovePath(ItemGO->transform()->position(), end, 5, m_path);
    repeTW = Tweens::Path(ItemGO->transform(), m_path, 2.f, platform::PathType::CatmullRom, 10)
                 .SetEase(platform::Ease::InOutQuad)
                 .OnComplete([this] { Hide(); });
}

void FlyRewardProxy::Update() {
    if (!flying() || isRecycle) return;
    if (static_cast<float>(platform::Time::time()) - startTime >= REWARD_DISAPPEAR_TIME) Leave();
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    StopMotion();
    if (ItemGO) ItemGO->SetActive(false);
}

void FlyRewardProxy::OnTap() {
    const FlyRewardType type = curRewardType;
    const double r = reward;
    // The flyer leaves the screen; its offer lasts until the window closes (which reports it
    // gone), so the next flyer is not on its way while this one is being claimed.
    StopMotion();
    if (ItemGO) ItemGO->SetActive(false);
    FlyRewardWindow::OpenWindow(type, r);
}

}  // namespace game
