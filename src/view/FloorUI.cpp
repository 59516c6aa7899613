/*
 * Shows one floor's panel: income, level, upgrade cost, stars, prestige medal, and either the
 * upgrade or the prestige button. SetData binds it to a FloorView and Refresh redraws it from the
 * FloorInfo, comparing the level with m_shownLevel to decide whether to play the pop. Clicks go to
 * the player actions or open the prestige window. ClearData unbinds the panel so that it can serve
 * another floor.
 */
#include "view/FloorUI.h"

#include <string>

#include "actions/PlayerActions.h"
#include "config/RefFloor.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/scene/ParticleEmitter.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "shell/SettingsMgr.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/OtherWindows.h"
#include "view/FloorView.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

FloorUI::FloorUI(platform::SceneObject* go) : ItemGO(go), Trans(go ? go->transform() : nullptr) {
    namespace n = nodes::floor_ui;
    // Taken before a pop can change the scale; StopPop and Pop both work from this value.
    if (Trans) m_restScale = Trans->localScale();
    imgBtn = Need(Trans, n::UpgradeImage);
    fillBG = Need(Trans, n::FillBg);
    imgFill = Need(Trans, n::Fill);
    imgMedal = Need(Trans, n::Medal);
    txtCost = Need(Trans, n::UpgradeCost);
    txtLevel = Need(Trans, n::Level);
    txtIncome = Need(Trans, n::Income);
    startsTR = Need(Trans, n::Stars);
    psCoin = Need(Trans, n::CoinFx);
    btnReset = Need(Trans, n::Reset);
    btnUpgrade = Need(Trans, n::Upgrade);
    if (startsTR)
        for (platform::Transform* star : startsTR->children())
            starList.push_back(view::ChildAt(star, {0}));
    if (btnReset) m_resetListener = btnReset->onClick.Add([this] { OnResetClick(); });
    if (btnUpgrade) m_upgradeListener = btnUpgrade->onClick.Add([this] { OnUpgradeClick(); });
}

FloorUI::~FloorUI() = default;

void FloorUI::SetData(FloorView* view) {
    floorView = view;
    floorInfo = view ? view->floorInfo : nullptr;
    StopPop();
    // Zero means no level has been shown yet, which keeps the Refresh below from popping for a
    // newly bound floor.
    m_shownLevel = 0;
    if (!floorInfo) {
        platform::Log::Error("FloorInfo is null!");
        return;
    }
    Refresh();
    if (ItemGO) ItemGO->SetActive(true);
}

int FloorUI::StarCount(int level) {
    // A star every 5 levels up to 15, then every 10: levels 1, 5, 10 and 15 give 1, 2, 3 and 4
    // stars, level 16 still 4 and level 25 gives 5.
    return level < 16 ? level / 5 + 1 : (level - 15) / 10 + 4;
}

void FloorUI::Refresh() {
    if (!floorInfo) return;
    // A level up since the last look pops the panel (not the first look, nor a prestige's reset).
    const int level = floorInfo->Level();
    if (m_shownLevel > 0 && level > m_shownLevel) Pop();
    // Stored on a drop too, so after a prestige the next level up pops again.
    m_shownLevel = level;
    ToolMgr& tool = ToolMgr::Instance();
    if (txtIncome) txtIncome->SetText(tool.ACNum(floorInfo->GetPerSecondIncome(), false, 3) + "/s");
    if (txtLevel) Util::SetText(txtLevel, "Lv{0}", floorInfo->Level());
    if (txtCost)
        txtCost->SetText(floorInfo->IsMax() ? std::string("Max")
                                            : tool.ACNum(floorInfo->GetUpgradeCost(), false, 3));
    if (imgBtn)
        imgBtn->color = ToolMgr::HexToColor(floorInfo->CanUpgrade() ? COLOR_UNLOCK : COLOR_LOCK);
    SetStar();
    // The bar runs from the last star's level to the next star's; full at the top level.
    if (imgFill) imgFill->fillAmount = floorInfo->StarProgress();
    // The floor's place from 1 to 10 is also its prestige limit: floor 23 can prestige 3 times,
    // floor 20 ten times.
    int number = floorInfo->refFloor() ? floorInfo->refFloor()->FloorID % 10 : 1;
    if (number == 0) number = 10;
    // At the top level with prestiges left, the reset button replaces the stars, bar and upgrade
    // button. Once the limit is reached they return, with "Max" as the cost.
    const bool prestige = floorInfo->IsMax() && floorInfo->PrestigeLv() < number;
    Util::SetExpandActive(view::Object(startsTR), !prestige);
    Util::SetExpandActive(fillBG ? fillBG->gameObject() : nullptr, !prestige);
    Util::SetExpandActive(btnUpgrade ? btnUpgrade->gameObject() : nullptr, !prestige);
    Util::SetExpandActive(btnReset ? btnReset->gameObject() : nullptr, prestige);
    if (imgMedal) {
        const bool medal = floorInfo->PrestigeLv() > 0;
        Util::SetExpandActive(imgMedal->gameObject(), medal);
        // Prestige level 2 picks the sprite "ranking2".
        if (medal)
            Util::SetSprite(imgMedal, "ranking" + std::to_string(floorInfo->PrestigeLv()), "UI");
    }
}

void FloorUI::SetStar() {
    if (!floorInfo) return;
    const int count = StarCount(floorInfo->Level());
    // Index i stands for star i + 1, so a count of 2 turns on indexes 0 and 1. A count beyond the
    // list turns on all of them.
    for (size_t i = 0; i < starList.size(); ++i)
        Util::SetExpandActive(view::Object(starList[i]), static_cast<int>(i) + 1 <= count);
}

void FloorUI::OnUpgradeClick() {
    if (!floorInfo || !actions::CanUpgradeFloor(*floorInfo)) return;
    const ActionResult r = actions::UpgradeFloor(*floorInfo);
    if (!r.done()) return;  // the action showed its own toast
    SettingsMgr::Instance().PlayVibrate(platform::HapticPattern::LightImpact);
}

void FloorUI::StopPop() {
    m_pop.Kill();
    // A killed tween may leave the panel half scaled, so the rest scale is put back by hand.
    if (Trans) Trans->SetLocalScale(m_restScale);
}

void FloorUI::Pop() {
    // Starting from rest keeps quick level ups from enlarging the panel further each time.
    StopPop();
    if (Trans)
        m_pop = platform::Tweens::Scale(Trans, m_restScale * POP_SCALE, POP_TIME)
                    .SetEase(platform::Ease::OutQuad)
                    .SetLoops(2, platform::LoopType::Yoyo);
    if (psCoin)
        if (auto* ps = psCoin->GetComponent<platform::ParticleEmitter>()) ps->Play();
}

void FloorUI::OnResetClick() {
    // The prestige window shows what the prestige gives; its button asks for the ad.
    if (floorInfo) ResetFloorWindow::OpenFor(*floorInfo);
}

void FloorUI::ClearData() {
    StopPop();
    m_shownLevel = 0;
    floorView = nullptr;
    // With no floor bound, Refresh and both click handlers do nothing.
    floorInfo = nullptr;
    if (ItemGO) ItemGO->SetActive(false);
}

}  // namespace game
