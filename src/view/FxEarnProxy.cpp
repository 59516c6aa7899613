/*
 * Shows a floor's gain as text and counts its own lifetime down. SetData starts a label, Add
 * raises the total without renewing the time, and the label goes back to the pool through
 * ClearData. The owning floor may also call ClearData before the time is up.
 */
#include "view/FxEarnProxy.h"

#include <fmt/format.h>

#include <string>

#include "economy/BoostMgr.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "shell/ObjectPool.h"
#include "shell/ToolMgr.h"
#include "view/FloorView.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

void FxEarnProxy::Awake() {
    animEarn = gameObject()->GetComponent<platform::Animator>();
    txtEarn = Need(transform(), nodes::earn_label::Text);
}

void FxEarnProxy::SetData(double gain, FloorView* owner) {
    floorView = owner;
    State = ItemState::InUse;
    if (animEarn) animEarn->Rebind();
    total = 0.0;
    Add(gain);
    gameObject()->SetActive(true);
    lifeLeft = LIFE_TIME;
}

void FxEarnProxy::Add(double gain) {
    total += gain;
    if (!txtEarn) return;
    std::string text = "+" + ToolMgr::Instance().ACNumToRound(total, 3);
    const float mul = BoostMgr::Instance().TotalMul;
    // The multiplier is shown, not applied: 1.5 adds the line "x1.5".
    if (mul > 1.f) text += "\nx" + fmt::format("{}", mul);
    txtEarn->SetText(text);
}

void FxEarnProxy::Update() {
    if (State != ItemState::InUse) return;
    lifeLeft -= platform::Time::deltaTime();
    if (lifeLeft <= 0.f) ClearData();
}

void FxEarnProxy::ClearData() {
    State = ItemState::None;
    ObjectPool::Instance().Recycle(gameObject(), false);
    if (floorView) {
        FloorView* owner = floorView;
        // Cleared before the call back, so a second ClearData does not reach the floor again.
        floorView = nullptr;
        owner->HideEarn(this);
    }
}

}  // namespace game
