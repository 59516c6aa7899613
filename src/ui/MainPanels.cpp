/*
 * Drives the two button rows of the main screen. Each proxy finds its nodes in the constructor;
 * OnOpen then draws the current state and binds clicks and messages through m_bind, and OnClose
 * drops them again. Between those calls the rows mostly redraw when a message arrives, while the
 * tip panel, the time panel and the spin countdown run from the top panel's Update. Clicks open a
 * window by name, send a message or call into actions, and the refresh methods read the managers
 * afresh, so they can run in any order and as often as needed.
 */
#include "ui/MainPanels.h"

#include <fmt/format.h>

#include <cmath>

#include "actions/PlayerActions.h"
#include "economy/BoostMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionMgr.h"
#include "progression/SpinMgr.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/UIRootTwoD.h"
#include "ui/UiNodes.h"
#include "ui/WindowMgr.h"
#include "view/CameraViewMgr.h"
#include "view/FactoryUI.h"
#include "view/FactoryView.h"
#include "view/FactoryViewMgr.h"
#include "view/ViewNodes.h"

namespace game {

namespace {
// Tolerates a null button, so the refresh methods can pass whatever the constructor found without
// checking first.
void Active(platform::Button* b, bool on) {
    if (b) Util::SetExpandActive(b->gameObject(), on);
}
void Open(std::string_view window) {
    WindowMgr::Instance().OpenWindow(window);
}
}  // namespace

// ---- top ----

TopPanelProxy::TopPanelProxy(platform::SceneObject* go) : ItemGO(go) {
    namespace n = nodes::top_panel;
    btnSpin = Need(go, n::Spin);
    btnNewFloor = Need(go, n::NewFloor);
    txtMultiple = Need(go, n::MultipleText);
    btnMultiple = Need(go, n::Multiple);
    btnSetting = Need(go, n::Setting);
    spinWait = Need(go, n::SpinWait);
    txtSpinWait = Need(go, n::SpinWaitText);
    roundTag = Need(go, n::Round);
    txtRound = Need(go, n::RoundText);
    // The y is read once here, before RefreshRound can move the button. Later positions are worked
    // out from this value and not from the current one, so repeated refreshes do not push the
    // button further down.
    if (btnNewFloor)
        if (auto* rt = btnNewFloor->gameObject()->GetComponent<platform::RectTransform>())
            m_newFloorY = rt->anchoredPosition().y;
    ceoPanelProxy = std::make_unique<CEOPanelProxy>(Need(go, n::CEO));
    tipPanelProxy = std::make_unique<TipPanelProxy>(Need(go, n::Tip));
    timePanelProxy = std::make_unique<TimePanelProxy>(Need(go, n::TimeProgress));
}

void TopPanelProxy::OnOpen() {
    // The first draw comes straight from the managers, as the messages bound below only tell of
    // later changes.
    tipPanelProxy->SetData();
    ceoPanelProxy->SetData();
    timePanelProxy->SetData();
    RefreshNewFloor();
    RefreshMultiple();
    RefreshRound();
    m_bind.On(btnSpin, [] { Open("SpinWindow"); });
    m_bind.On(btnMultiple, [] { Open("ShopWindow"); });
    m_bind.On(btnSetting, [] { Open("SettingWindow"); });
    m_bind.On(btnNewFloor, [] { Send::SendMsg(SendType::CameraToLastLockFloor); });
    // Whatever may change the build offer leads to the same refresh. It recomputes the whole
    // condition, so several of these messages arriving together do no harm.
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::GoldChange, this);
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::FloorUnlock, this);
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::FactoryChange, this);
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::CameraClosetChange, this);
    // A build paid (its timer starts) or a timer that ran or was skipped changes the offer too.
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::UnlockFloorSuccess, this);
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::RefreshFloorView, this);
    m_bind.Msg<&TopPanelProxy::OnRefreshNewFloor>(SendType::CheckUnlockTimeChange, this);
    m_bind.Msg<&TopPanelProxy::OnShow>(SendType::ShowTopPanel, this);
    m_bind.Msg<&TopPanelProxy::OnHide>(SendType::HideTopPanel, this);
    m_bind.Msg<&TopPanelProxy::OnShow>(SendType::UnlockAllView, this);
    m_bind.Msg<&TopPanelProxy::OnMul>(SendType::TotalBoostMulChange, this);
    m_bind.Msg<&TopPanelProxy::OnWorldChange>(SendType::WorldChange, this);
}

void TopPanelProxy::OnClose() {
    tipPanelProxy->ClearData();
    ceoPanelProxy->ClearData();
    timePanelProxy->ClearData();
    // Drops clicks and messages together. Without it the next OnOpen would bind them a second time
    // and one tap would act twice.
    m_bind.Clear();
}

void TopPanelProxy::Update() {
    tipPanelProxy->Update();
    timePanelProxy->Update();
    RefreshSpinWait();
}

void TopPanelProxy::RefreshSpinWait() {
    const double left = SpinMgr::Instance().CooldownLeft();
    // SetActive is called only when the state really flips, as this runs every frame.
    if (spinWait && spinWait->activeSelf() != (left > 0.0)) spinWait->SetActive(left > 0.0);
    // Written again only when the whole second shown changes (no text built every frame).
    const long long shown = left > 0.0 ? static_cast<long long>(std::ceil(left)) : -1;
    // Rounded up, 4.2 s left counts as 5, and the text is next written once 4.0 s or less remain.
    // No wait gives -1, which is also the starting value, so nothing is written before the first
    // cooldown.
    if (shown == m_spinWaitShown || !txtSpinWait) return;
    // Stored for -1 too, so a new cooldown that starts on a number shown before still writes its
    // text.
    m_spinWaitShown = shown;
    if (shown < 0) return;
    txtSpinWait->SetText(SpinMgr::CountdownText(left));
}

void TopPanelProxy::ShowBtn(bool show) {
    if (ItemGO) Util::SetExpandActive(ItemGO, show);
}

void TopPanelProxy::RefreshNewFloor() {
    const auto& mgr = FactoryMgr::Instance();
    // Offered while the camera is away from the floor to build.
    const bool closest = CameraViewMgr::Instance().IsClosest;
    Active(btnNewFloor, mgr.IsLastFloorCanUnlock() && closest && !mgr.InPortal);
}

void TopPanelProxy::RefreshRound() {
    const int round = FactoryMgr::Instance().Round() + 1;  // Round() is 0 the first time through
    const bool shown = round >= 2;
    if (roundTag) Util::SetExpandActive(roundTag, shown);
    if (shown && txtRound) Util::SetText(txtRound, "Round {0}", round);
    if (!btnNewFloor) return;
    auto* rt = btnNewFloor->gameObject()->GetComponent<platform::RectTransform>();
    auto* tag = roundTag ? roundTag->GetComponent<platform::RectTransform>() : nullptr;
    if (!rt) return;
    // With a home y of -100 and a tag 40 high, the button goes to -100 - 40 - 12 = -152. With the
    // tag hidden it returns to -100.
    const float below = shown && tag ? m_newFloorY - tag->sizeDelta().y - ROUND_GAP : m_newFloorY;
    rt->SetAnchoredPosition({rt->anchoredPosition().x, below});
}

void TopPanelProxy::RefreshMultiple() {
    // When there is no boost description the label is emptied, so an old multiplier does not stay
    // on screen.
    if (txtMultiple) txtMultiple->SetText(BoostMgr::Instance().GetBoostMulDes().value_or(""));
}

// ---- bottom ----

BottomPanelProxy::BottomPanelProxy(platform::SceneObject* go) : ItemGO(go) {
    namespace n = nodes::bottom_panel;
    btnShop = Need(go, n::Shop);
    btnMission = Need(go, n::Mission);
    btnCollect = Need(go, n::Collect);
    btnNext = Need(go, n::Next);
    btnPre = Need(go, n::Pre);
    btnPortal = Need(go, n::Portal);
    btnUpgrade = Need(go, n::Upgrade);
    btnAchievement = Need(go, n::Achievement);
    txtCoin = Need(go, n::CollectText);
    txtMissionTip = Need(go, n::MissionTipText);
    missionTipTR = Need(go, n::MissionTip);
    psCoin = Need(go, n::CollectFx);
    achTipTR = Need(go, n::AchievementTip);
    txtAchTip = Need(go, n::AchievementTipText);
}

void BottomPanelProxy::OnOpen() {
    Refresh();
    m_bind.On(btnShop, [] { Open("ShopWindow"); });
    m_bind.On(btnMission, [] { Open("MissionWindow"); });
    m_bind.On(btnCollect, [this] { OnCollect(); });
    m_bind.On(btnUpgrade, [] { Open("UpgradeWindow"); });
    m_bind.On(btnAchievement, [] { Open("AchievementWindow"); });
    m_bind.On(btnPre, [] {
        // Brings back the top row, which entering the portal hides below.
        Send::SendMsg(SendType::ShowTopPanel);
        actions::MoveFactory(false);
    });
    m_bind.On(btnNext, [] { actions::MoveFactory(true); });
    m_bind.On(btnPortal, [] {
        // The top row goes away only when the action reports done; a refused portal leaves the
        // screen as it was.
        if (actions::OpenPortal().done()) Send::SendMsg(SendType::HideTopPanel);
    });
    m_bind.Msg<&BottomPanelProxy::OnMissionTip>(SendType::MissionTip, this);
    m_bind.Msg<&BottomPanelProxy::OnFloorUnlock>(SendType::FloorUnlock, this);
    m_bind.Msg<&BottomPanelProxy::OnFactoryChange>(SendType::FactoryChange, this);
    m_bind.Msg<&BottomPanelProxy::OnUnlockAll>(SendType::UnlockAllView, this);
    m_bind.Msg<&BottomPanelProxy::OnCoinChange>(SendType::FactoryCoinChange, this);
    // The coin text depends on the number format as well as on the amount, so a notation change
    // has to rewrite it.
    m_bind.Msg<&BottomPanelProxy::OnCoinChange>(SendType::NotationChange, this);
    m_bind.Msg<&BottomPanelProxy::OnAch>(SendType::AchievementCanComplete, this);
    m_bind.Msg<&BottomPanelProxy::OnAch>(SendType::AchievementProfitChange, this);
}

void BottomPanelProxy::OnClose() {
    m_bind.Clear();
}

void BottomPanelProxy::Refresh() {
    RefreshMissionTip();
    RefreshCoin();
    RefreshArrows();
    RefreshAchTip();
}

void BottomPanelProxy::ShowBtn(bool show) {
    // The arrows and the portal are left out on purpose: RefreshArrows decides them by their own
    // conditions, and showing them here would override that.
    for (platform::Button* b : {btnShop, btnCollect, btnMission, btnUpgrade, btnAchievement})
        Active(b, show);
}

void BottomPanelProxy::RefreshCoin() {
    // Without a current factory the last text simply stays.
    const FactoryInfo* f = FactoryMgr::Instance().GetCurrentFactory();
    if (f && txtCoin) txtCoin->SetText(ToolMgr::Instance().ACNum(f->Coin(), false, 3));
}

void BottomPanelProxy::RefreshArrows() {
    const auto& mgr = FactoryMgr::Instance();
    Active(btnNext, mgr.IsShowNextWorld());
    Active(btnPre, mgr.IsShowPreWorld());
    // The portal waits at the last factory of a complete world, when portals are switched on.
    Active(btnPortal, actions::CanEnterPortal());
}

void BottomPanelProxy::RefreshMissionTip() {
    const int n = MissionMgr::Instance().CompleteCount();
    if (missionTipTR) Util::SetExpandActive(missionTipTR, n > 0);
    if (txtMissionTip) txtMissionTip->SetText(fmt::format("{}", n));
}

void BottomPanelProxy::RefreshAchTip() {
    const int n = AchievementMgr::Instance().GetCanCompleteCount();
    if (achTipTR) Util::SetExpandActive(achTipTR, n > 0);
    // m_achShown starts at -1, so the first count is written even when it is 0. After that the
    // text is rebuilt only for a different count, while the tag's visibility is set on each call.
    if (txtAchTip && n != m_achShown) {
        m_achShown = n;
        txtAchTip->SetText(fmt::format("{}", n));
    }
}

namespace {
// Where the factory's pool panel is drawn, as a point of the interface's screen canvas (world
// units: a hundred reference pixels from the screen's centre); the screen's centre without one.
glm::vec3 PoolOnScreen() {
    const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    const UIRootTwoD* root = UIRootTwoD::Instance();
    if (!view || !view->FactoryCollectUI_ || !root) return glm::vec3(0.f);
    auto* panel = Need(view->FactoryCollectUI_->ItemGO, nodes::factory_collect_ui::Panel);
    auto* canvas = root->gameObject()->GetComponent<platform::Canvas>();
    if (!panel || !canvas || !panel->visible()) return glm::vec3(0.f);
    // The middle of the panel is taken in screen pixels first: x 100 with width 60 gives 130. The
    // canvas then converts that point to its own units.
    const platform::UiRect r = panel->screenRect();
    const glm::vec2 p = canvas->ScreenToCanvas({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    // A canvas point of (250, -400) becomes (2.5, -4, 0).
    return glm::vec3(p / 100.f, 0.f);
}
// Fixed for each collect, however large the collected amount is.
constexpr int kCollectCoins = 8;
}  // namespace

void BottomPanelProxy::OnCollect() {
    const FactoryInfo* f = FactoryMgr::Instance().GetCurrentFactory();
    // The amount and the pool's place are read before CollectFactory runs, because the collect may
    // change the very pool they describe.
    const bool had = f && f->Coin() > 0;
    const glm::vec3 from = had ? PoolOnScreen() : glm::vec3(0.f);
    // Called for an empty pool as well; only the coin effects below depend on there having been
    // something to collect.
    actions::CollectFactory();
    if (!had) return;
    // The coins fly from the pool to the cash counter.
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, from, int32_t{kCollectCoins}});
    if (psCoin) {
        // Switched on before Play, as the effect's object may still be inactive at the first
        // collect.
        psCoin->gameObject()->SetActive(true);
        psCoin->Play("Play");
    }
}

void BottomPanelProxy::OnFactoryChange(Payload) {
    RefreshCoin();
    RefreshArrows();
    // A move to another factory also shows the top row, whichever way the move was made.
    Send::SendMsg(SendType::ShowTopPanel);
}

void BottomPanelProxy::OnUnlockAll(Payload) {
    ShowBtn(true);
    Refresh();
}

}  // namespace game
