/*
 * Draws a factory's two in-scene panels, one for the next floor to build and one for coins and
 * income. SetData binds a panel to a FactoryView, and the refresh methods then pull figures from
 * the model behind it. RefreshUI looks up the next floor through IsCanRefresh, places the panel
 * and picks the price group or the permit and timer group, whose contents RefreshUnlock fills.
 * Build and skip clicks are handed to the player actions, so the texts change when a later refresh
 * reads the model again.
 */
#include "view/FactoryUI.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "actions/PlayerActions.h"
#include "config/RefFloor.h"
#include "economy/BoostMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "view/FactoryView.h"
#include "view/FloorView.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

FactoryUI::FactoryUI(platform::SceneObject* go)
    : ItemGO(go), Trans(go ? go->transform() : nullptr) {
    namespace n = nodes::factory_ui;
    txtTime = Need(Trans, n::PendingTime);
    txtCost = Need(Trans, n::BuildCost);
    txtSkipCost = Need(Trans, n::SkipCost);
    txtBuildingCost = Need(Trans, n::PermitCost);
    btnUnlock = Need(Trans, n::BuildButton);
    Lock = Need(Trans, n::Lock);
    TimeLock = Need(Trans, n::TimeLock);
    BuildingPermit = Need(Trans, n::Permit);
    BuildingPermitPending = Need(Trans, n::Pending);
    btnAD = Need(Trans, n::SkipAd);
    btnSkip = Need(Trans, n::SkipDiamond);
    btnBuilding = Need(Trans, n::PermitButton);
    // The click lambdas capture this, so the panel has to stay at one address while its buttons
    // can fire; FactoryView holds it through a unique_ptr.
    if (btnUnlock) btnUnlock->onClick.Add([this] { OnUnlockClick(); });
    if (btnBuilding) btnBuilding->onClick.Add([this] { OnBuildingUnlockClick(); });
    if (btnAD) btnAD->onClick.Add([this] { OnADClick(); });
    if (btnSkip) btnSkip->onClick.Add([this] { OnSkipClick(); });
}

void FactoryUI::SetData(FactoryView* view) {
    factoryView = view;
    factoryInfo = view ? view->factoryInfo : nullptr;
    // Activated before the refresh, because RefreshUnlock returns early on an inactive object and
    // RefreshUI may hide the panel again when there is no floor to build.
    if (ItemGO) ItemGO->SetActive(true);
    RefreshUI();
}

bool FactoryUI::IsCanRefresh() {
    if (!factoryInfo) {
        platform::Log::Error("FactoryInfo is null!");
        return false;
    }
    // More than a query: each call fetches floorInfo anew, so the panel moves on to the following
    // floor once one is built. Callers must read floorInfo after this call.
    floorInfo = factoryInfo->GetLastFloor(false);
    return floorInfo != nullptr;
}

void FactoryUI::RefreshUI() {
    if (!IsCanRefresh()) {
        if (ItemGO) ItemGO->SetActive(false);
        return;
    }
    const int max = factoryInfo->MAX_FLOOR_COUNT;
    // k is the floor's place in its own factory, counted from 1. With a maximum of 10, floor 23
    // gives 3 and floor 20 gives 0, which the next line turns into 10.
    int k = floorInfo->refFloor() ? floorInfo->refFloor()->FloorID % max : 1;
    if (k == 0) k = max;
    // Panel units are a hundredth of the scene's: a floor is 350 high, and the floors above
    // the fifth sit the stack's upper gap higher, as their views do.
    const float z = static_cast<float>(k - 1) * 350.f;
    // Place 3 sits at 2 * 350 = 700; place 7 sits at 6 * 350 = 2100 plus the upper gap, scaled by
    // 100 from scene to panel units.
    const glm::vec3 pos = k < 6 ? glm::vec3(0.f, 0.f, z)
                                : glm::vec3(0.f, 60.f, z + FloorView::kUpperGap * 100.f);
    if (Lock) Lock->SetLocalPosition(pos);
    if (TimeLock) TimeLock->SetLocalPosition(pos);
    // CompleteCutDown shares the price group with Lock, so a floor whose timer has ended shows the
    // build button again. Other states show the permit or the running timer.
    if (floorInfo->State == FloorState::Lock || floorInfo->State == FloorState::CompleteCutDown) {
        const double cost = floorInfo->GetUnlockCost();
        if (txtCost)
            txtCost->SetText(cost <= 0.0 ? std::string("Free")
                                         : ToolMgr::Instance().ACNum(cost, false, 3));
        view::SetActive(Lock, true);
        view::SetActive(TimeLock, false);
    } else {
        RefreshUnlock();
        view::SetActive(Lock, false);
        view::SetActive(TimeLock, true);
    }
}

void FactoryUI::FormatTime(double seconds, char* out, int size) {
    // Written as a negated comparison so that NaN, as well as zero and negative values, becomes 0
    // before the cast to an integer.
    if (!(seconds > 0.0)) seconds = 0.0;
    const long long total = static_cast<long long>(std::floor(seconds));
    // 90180 seconds gives 90180 / 3600 = 25 hours, 1503 % 60 = 3 minutes and 0 seconds, so
    // "25:03:00". Fractions are dropped: 59.9 shows as 0:00:59.
    std::snprintf(out, static_cast<size_t>(size), "%lld:%02lld:%02lld", total / 3600,
                  total / 60 % 60, total % 60);
}

void FactoryUI::RefreshUnlock() {
    // Also runs on its own from the timer message, so it checks visibility and looks the floor up
    // again instead of relying on RefreshUI.
    if (!ItemGO || !ItemGO->activeInHierarchy() || !IsCanRefresh()) return;
    const bool waiting = floorInfo->State == FloorState::WaitCutDown;
    view::SetActive(BuildingPermit, !waiting);
    view::SetActive(BuildingPermitPending, waiting);
    // Without a running timer the permit group shows its price, and the time and skip texts below
    // are left untouched.
    if (!waiting) {
        const double cost = floorInfo->GetUnlockCost();
        if (txtBuildingCost)
            txtBuildingCost->SetText(cost <= 0.0 ? std::string("Free")
                                                 : ToolMgr::Instance().ACNum(cost, false, 3));
        return;
    }
    const double r = floorInfo->UnlockSecondsLeft();
    char text[32];
    FormatTime(r, text, sizeof text);
    if (txtTime) txtTime->SetText(text);
    if (txtSkipCost)
        txtSkipCost->SetText(
            ToolMgr::Instance().ACNum(floorInfo->GetSkipUnlockTimeCost(), false, 3));
}

void FactoryUI::Unlock(bool /*isBuilding*/) {
    if (!factoryInfo || !floorInfo) return;
    // The flag is ignored, so the build button and the permit button both lead to the same action.
    Upgrade(false);
}

bool FactoryUI::Upgrade(bool /*adSelectCard*/) {
    if (!floorInfo) return false;
    // The action pays, starts the timer or opens the floor, and shows "Not much cash" itself.
    actions::BuildFloor(*floorInfo);
    // True when the floor is open on return. A build that merely started its timer gives false, as
    // does a refused payment.
    return floorInfo->State == FloorState::Unlock;
}

void FactoryUI::OnADClick() {
    if (!floorInfo) return;
    actions::SkipBuildWithAd(*floorInfo);
}

void FactoryUI::SuccessAD() {
    if (floorInfo) floorInfo->TrySkipUnlockTime(UnLockType::AD);
}

void FactoryUI::OnSkipClick() {
    if (!floorInfo) return;
    actions::SkipBuildWithDiamonds(*floorInfo);
}

void FactoryUI::ClearData() {
    if (ItemGO) ItemGO->SetActive(false);
}

FactoryCollectUI::FactoryCollectUI(platform::SceneObject* go)
    : ItemGO(go), Trans(go ? go->transform() : nullptr) {
    txtEarn = Need(Trans, nodes::factory_collect_ui::Earn);
    txtCurCoin = Need(Trans, nodes::factory_collect_ui::Coin);
}

void FactoryCollectUI::SetData(FactoryView* view) {
    factoryView = view;
    RefreshCoin();
    RefreshIncome();
    if (ItemGO) ItemGO->SetActive(true);
}

void FactoryCollectUI::RefreshCoin() {
    if (!factoryView || !factoryView->factoryInfo || !txtCurCoin) return;
    txtCurCoin->SetText(ToolMgr::Instance().ACNum(factoryView->factoryInfo->Coin(), false, 3));
}

void FactoryCollectUI::RefreshIncome() {
    if (!factoryView || !factoryView->factoryInfo || !txtEarn) return;
    // The model's own figure: it holds the boosts already.
    txtEarn->SetText(
        ToolMgr::Instance().ACNum(factoryView->factoryInfo->FloorsPerSecondIncome, false, 3) + "/s");
}

void FactoryCollectUI::ClearData() {
    // With the view dropped, both refresh methods return early until the next SetData.
    factoryView = nullptr;
    if (ItemGO) ItemGO->SetActive(false);
}

}  // namespace game
