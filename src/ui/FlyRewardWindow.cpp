/*
 * Presents the bonus of a tapped flyer and lets the player claim it. OpenWindow stores the bonus
 * type and amount, and Fill turns them into texts, an icon and the matching claim button. Claim
 * passes the same two values to ClaimFlyReward, with a call-back that closes the window. Closing
 * sends HideFlyReward, which ends the offer.
 */
#include "ui/FlyRewardWindow.h"

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "shell/Send.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/UiNodes.h"

namespace game {

// An existing instance is filled before it is opened, so it doesn't come up with the texts of an
// earlier offer.
void FlyRewardWindow::OpenWindow(FlyRewardType type, double r) {
    FlyRewardWindow* w = Instance();
    if (w) {
        w->curRewardType = type;
        w->reward = r;
        w->Fill();
    }
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

void FlyRewardWindow::InitCtrl() {
    using platform::Button;
    bg = Need(gameObject(), nodes::fly_reward_window::Panel);
    btnClose = Need(gameObject(), nodes::fly_reward_window::Close);
    txtTitle = Need(gameObject(), nodes::fly_reward_window::Title);
    imgIcon = Need(gameObject(), nodes::fly_reward_window::Icon);
    txtDesc = Need(gameObject(), nodes::fly_reward_window::Desc);
    txtReward = Need(gameObject(), nodes::fly_reward_window::Reward);
    btnCollect = Need(gameObject(), nodes::fly_reward_window::Collect);
    btnBoost = Need(gameObject(), nodes::fly_reward_window::Boost);
    btnAutoCollect = Need(gameObject(), nodes::fly_reward_window::AutoCollect);
}

void FlyRewardWindow::Fill() {
    const bool coin = curRewardType == FlyRewardType::Coin;
    // A coin offer shows its amount in place of the description; the other two types show the
    // description.
    if (txtReward) Util::SetExpandActive(txtReward->gameObject(), coin);
    if (txtDesc) Util::SetExpandActive(txtDesc->gameObject(), !coin);
    switch (curRewardType) {
        case FlyRewardType::Boost:
            Util::SetText(txtTitle, "Boost");
            Util::SetText(txtDesc, "SPEED UP YOUR PRODUCTION FOR 5 MIN!");
            Util::SetSprite(imgIcon, "energy", "UI");
            break;
        case FlyRewardType::AutoCollect:
            Util::SetText(txtTitle, "Auto Collect");
            Util::SetText(txtDesc, "AUTO COLLECT IN ALL FACTORIES FOR 10 MIN!");
            Util::SetSprite(imgIcon, "Bonus_5B", "UI");
            break;
        case FlyRewardType::Coin:
            Util::SetText(txtTitle, "Free Cash");
            if (txtReward) txtReward->SetText(ToolMgr::Instance().ACNum(reward, false, 3));
            Util::SetSprite(imgIcon, "coin_34", "UI");
            break;
    }
    // The three conditions exclude one another, so the player sees only the button that fits the
    // offer.
    if (btnCollect) Util::SetExpandActive(btnCollect->gameObject(), coin);
    if (btnBoost)
        Util::SetExpandActive(btnBoost->gameObject(), curRewardType == FlyRewardType::Boost);
    if (btnAutoCollect)
        Util::SetExpandActive(btnAutoCollect->gameObject(),
                              curRewardType == FlyRewardType::AutoCollect);
}

// All three claim buttons run the same Claim: what is claimed depends on curRewardType, not on the
// button pressed.
void FlyRewardWindow::InitMsg() {
    for (platform::Button* b : {btnCollect, btnBoost, btnAutoCollect})
        m_bind.On(b, [this] { Claim(); });
    m_bind.On(btnClose, [this] { CloseWindow(); });
}

void FlyRewardWindow::ClearMsg() {
    m_bind.Clear();
}

void FlyRewardWindow::OnPreOpen() {
    // Shrunk to nothing before the window shows, so that OnOpen can grow it to full size in 0.3 s.
    if (bg) bg->transform()->SetLocalScale(glm::vec3(0.f));
}

void FlyRewardWindow::OnOpen() {
    if (bg) m_pop = platform::Tweens::Scale(bg->transform(), 1.f, 0.3f);
}

void FlyRewardWindow::OnPreClose() {
    // FlyRewardProxy::OnTap hides the flyer without sending this message, so after a tap the
    // report has to come from here.
    Send::SendMsg(SendType::HideFlyReward);
}

// The call-back captures nothing and finds the window by type, so it holds no pointer to this
// object while the claim is pending.
void FlyRewardWindow::Claim() {
    // The reward comes only in the ad's done call-back; without an ad the toast says so and
    // the window stays open.
    actions::ClaimFlyReward({curRewardType, reward},
                            [] { WindowMgr::Instance().CloseWindow<FlyRewardWindow>(); });
}

}  // namespace game
