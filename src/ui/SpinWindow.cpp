/*
 * Fills the wheel's sectors from SpinMgr's list, keeps the spin button in step with the cooldown
 * and turns the wheel onto the sector a spin drew. A click runs the spin action; its call-back
 * hands the result to StartSpin, and the payout shows when the turn ends. RefreshList must have
 * run first, because StartSpin finds its target from the sector and angle stored in each view. The
 * turn's tween handle doubles as the busy flag that blocks closing and spinning again.
 */
#include "ui/SpinWindow.h"

#include "actions/PlayerActions.h"
#include "config/RefSpin.h"
#include "platform/ui/Graphic.h"
#include "progression/FormatText.h"
#include "progression/SpinInfo.h"
#include "progression/SpinMgr.h"
#include "shell/GameSound.h"
#include "ui/WindowNodes.h"

namespace game {
namespace {
constexpr std::string_view kAtlas = "UI";
constexpr float kSpinTime = 3.f;
}  // namespace

SpinView::SpinView(platform::SceneObject* go) : ItemGO(go) {
    imgIcon = Need(go, nodes::spin_sector::Icon);
    txtCount = Need(go, nodes::spin_sector::Count);
}

void SpinView::SetData(SpinInfo* info, float sectorAngle) {
    spinInfo = info;
    angle = sectorAngle;
    ItemGO->transform()->SetLocalEulerAngles({0.f, 0.f, angle});
    const double v = info->GetRewardValue();
    switch (info->Type()) {
        case RewardType::Coin:
            Util::SetSprite(imgIcon, "coin_02", kAtlas);
            Util::SetText(txtCount, BigNum(v));
            break;
        case RewardType::Diamond:
            Util::SetSprite(imgIcon, "diamond_11", kAtlas);
            Util::SetText(txtCount, DefaultNumberText(v));
            break;
        default:
            break;
    }
    SetShown(ItemGO, true);
}

void SpinView::Clear() {
    SetShown(ItemGO, false);
}

void SpinWindow::InitCtrl() {
    namespace n = nodes::spin_window;
    btnSpin = Need(gameObject(), n::Spin);
    btnClose = Need(gameObject(), n::Close);
    m_txtSpin = Need(gameObject(), n::SpinText);
    m_imgSpin = Need(gameObject(), n::SpinImage);
    m_iconSpin = Need(gameObject(), n::SpinIcon);
    spinParent = Need(gameObject(), n::Wheel);
    if (spinParent)
        for (platform::Transform* c : spinParent->children())
            viewList.push_back(std::make_unique<SpinView>(c->gameObject()));
}

void SpinWindow::OnPreOpen() {
    RefreshList();
    RefreshSpinButton();
}

void SpinWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
    m_binds.On(btnSpin, [this] { OnSpinClick(); });
}

void SpinWindow::ClearMsg() {
    m_binds.Clear();
    m_tick.Kill();
}

void SpinWindow::RefreshSpinButton() {
    // Opening, a finished spin and the tick itself all come through here, so the pending tick is
    // dropped first and at most one is left waiting.
    m_tick.Kill();
    const double left = SpinMgr::Instance().CooldownLeft();
    if (btnSpin) btnSpin->SetInteractable(left <= 0.0);
    // Resting: a grey button with a clock; ready: the ad button with its play icon.
    Util::SetSprite(m_imgSpin, left > 0.0 ? "btn_grey" : "btn_purple", kAtlas);
    Util::SetSprite(m_iconSpin, left > 0.0 ? "clock" : "play", kAtlas);
    Util::SetText(m_txtSpin, left > 0.0 ? "SPIN IN " + SpinMgr::CountdownText(left) : "SPIN");
    // While the wheel rests, the countdown is written again each second.
    if (left > 0.0 && hasOpen) m_tick = platform::Tweens::Delay(1.f).OnComplete([this] {
        // The handle is emptied before the refresh, so the Kill at its top doesn't act on the
        // tween whose call-back is still running.
        m_tick = {};
        RefreshSpinButton();
    });
}

void SpinWindow::RefreshList() {
    const auto& sectors = SpinMgr::Instance().infoList();
    const size_t n = sectors.size();
    for (size_t i = 0; i < viewList.size(); ++i) {
        // Sectors are spread evenly by negative steps: with 8 of them the step is -45 degrees and
        // the third stands at -90. An empty list fails this test for each view, so the division by
        // n isn't reached.
        if (i < n)
            viewList[i]->SetData(sectors[i].get(),
                                 (-360.f / static_cast<float>(n)) * static_cast<float>(i));
        else
            viewList[i]->Clear();
    }
}

void SpinWindow::OnCloseClick() {
    if (spinning()) return;
    CloseWindow();
}

void SpinWindow::OnSpinClick() {
    if (spinning()) return;
    actions::Spin([this](const SpinMgr::SpinResult& result) {
        StartSpin(result);
        RefreshSpinButton();
    });
}

void SpinWindow::StartSpin(const SpinMgr::SpinResult& result) {
    lastIndex = result.index;
    // Turning the wheel by the opposite of a sector's own angle brings that sector to zero. The
    // match is on the config Index, not the position in viewList; with no match the wheel comes to
    // rest at 0.
    float target = 0.f;
    for (const auto& v : viewList)
        if (v->spinInfo && v->spinInfo->refSpin->Index == result.index) target = -v->angle;
    if (!spinParent) {
        SpinMgr::ShowPayout(result);
        return;
    }
    const float z = spinParent->localEulerAngles().z;
    GameSound::Play(GameSound::SpinTurn);
    // The turn is relative: the way to the target plus three full turns. For a sector at -90 and a
    // wheel at 30 it is 90 - 30 + 1080 = 1140, which ends on 1170, the same as 90. The result is
    // captured by value because the call-back runs after this method has returned.
    spinTweener =
        platform::Tweens::LocalRotate(spinParent, {0.f, 0.f, target - z + 1080.f}, kSpinTime,
                                      platform::RotateMode::Add)
            .OnComplete([this, result] {
                spinTweener = {};
                GameSound::Play(GameSound::SpinStop);
                SpinMgr::ShowPayout(result, transform()->position());
            });
}

}  // namespace game
