/*
 * Fills two button columns of the main screen, one for the tips that are out and one for the hired
 * CEOs. Both clone a hidden template on demand, keep the clones for reuse and resize their grid
 * when the number of buttons changes. Tips arrive by the ShowTip message and leave on a click or
 * once TipMgr no longer lists them, while the CEO column is refilled from CEOMgr in SetData and on
 * a CEOUpgrade message. SetData binds the messages and ClearData releases them, so the two belong
 * in pairs.
 */
#include "ui/ColumnProxies.h"

#include <algorithm>

#include "actions/PlayerActions.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/FactoryMgr.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "progression/TipInfo.h"
#include "progression/TipMgr.h"
#include "shell/Util.h"
#include "ui/CEOWindow.h"
#include "ui/TipWindows.h"
#include "ui/WindowMgr.h"
#include "ui/UiNodes.h"

namespace game {

namespace {
// A column of `count` buttons; past three it folds into two columns, so the CEOs, the tips and
// the timers together stay above the bottom bar however many there are.
constexpr int kOneColumnMax = 3;

// The row count is rounded up: 3 buttons give one column of 3 rows, 4 give two columns of 2, and 5
// give two columns of (5 + 1) / 2 = 3. A count of 0 gives height 0.
void SetHeight(platform::RectTransform* rt, platform::GridLayoutGroup* grid, int count) {
    if (!rt || !grid) return;
    const int columns = count > kOneColumnMax ? 2 : 1;
    const int rows = (count + columns - 1) / columns;
    grid->constraintCount = columns;
    // As wide as the panel that holds the columns, or as the two columns.
    float panel = 0.f;
    if (platform::Transform* parent = rt->gameObject()->transform()->parent())
        if (platform::RectTransform* p = platform::RectTransform::Of(parent->gameObject()))
            panel = p->sizeDelta().x;
    const float width =
        std::max(panel, (grid->cellSize.x + grid->spacing.x) * static_cast<float>(columns));
    rt->SetSizeDelta({width, (grid->cellSize.y + grid->spacing.y) * static_cast<float>(rows)});
}
}  // namespace

// ---- tips ----

TipBtnView::TipBtnView(platform::SceneObject* g, TipPanelProxy* panel) : go(g), tipPanel(panel) {
    btnTip = Need(go, nodes::tip_button::Button);
    imgIcon = Need(go, nodes::tip_button::Icon);
    if (btnTip) btnTip->onClick.Add([this] { OnClick(); });
}

// The tip must not be null; OnShowTip checks that. The current factory is remembered here, so a
// later click opens the tip for the factory it appeared in, even if the player has switched since.
void TipBtnView::Show(TipInfo* tip) {
    tipInfo = tip;
    isShow = true;
    factoryID = FactoryMgr::Instance().CurFactoryID();
    const std::string icon = tip->GetIconStr(true, factoryID);
    if (imgIcon && imgIcon->spriteName() != icon) Util::SetSprite(imgIcon, icon, "UI");
    // A reused button can stand anywhere among its siblings; moving it last puts the newest tip at
    // the end.
    go->transform()->SetAsLastSibling();
    go->SetActive(true);
}

// isShow is cleared before RefreshHeight because the height is counted from these flags, not from
// which objects are active. The view stays in the list for the next tip.
void TipBtnView::OnClick() {
    if (tipInfo) OpenTipWindow(*tipInfo, factoryID);
    tipInfo = nullptr;
    isShow = false;
    tipPanel->RefreshHeight();
    go->SetActive(false);
}

TipPanelProxy::TipPanelProxy(platform::SceneObject* go) : ItemGO(go) {
    if (!go) return;
    rectTr = platform::RectTransform::Of(go);
    gridLayout = go->GetComponent<platform::GridLayoutGroup>();
    tipTemplate = Need(go, nodes::tip_column::Template);
    if (tipTemplate) tipTemplate->SetActive(false);
}

// activeCount starts at -1, so the first call sizes the grid even when no tip is shown.
void TipPanelProxy::RefreshHeight() {
    int count = 0;
    for (const auto& v : viewList)
        if (v->isShow) ++count;
    if (count == activeCount) return;
    activeCount = count;
    SetHeight(rectTr, gridLayout, count);
}

// Looks each shown tip up by pointer only and never reads through tipInfo, so the comparison
// doesn't depend on the tip still existing.
void TipPanelProxy::Update() {
    const auto& out = TipMgr::Instance().OutTips();
    bool dropped = false;
    for (const auto& v : viewList) {
        if (!v->isShow || std::find(out.begin(), out.end(), v->tipInfo) != out.end()) continue;
        v->tipInfo = nullptr;
        v->isShow = false;
        v->go->SetActive(false);
        dropped = true;
    }
    if (dropped) RefreshHeight();
}

void TipPanelProxy::SetData() {
    RefreshHeight();
    m_bind.Msg<&TipPanelProxy::OnShowTip>(SendType::ShowTip, this);
}

void TipPanelProxy::ClearData() {
    m_bind.Clear();
}

// Takes a hidden view if there is one and clones the template only when all are in use, so the
// list grows no longer than the largest number of tips shown at once.
void TipPanelProxy::OnShowTip(Payload p) {
    TipInfo* tip = p[0].Get<TipInfo*>();
    if (!tip || !tipTemplate) return;
    TipBtnView* view = nullptr;
    for (auto it = viewList.rbegin(); it != viewList.rend(); ++it)
        if (!(*it)->isShow) {
            view = it->get();
            break;
        }
    if (!view) {
        platform::SceneObject* go =
            platform::Template::Clone(*tipTemplate, tipTemplate->transform()->parent());
        if (!go) return;
        viewList.push_back(std::make_unique<TipBtnView>(go, this));
        view = viewList.back().get();
    }
    view->Show(tip);
    RefreshHeight();
}

// ---- CEOs ----

CEOPanelBtnView::CEOPanelBtnView(platform::SceneObject* go) : ItemGO(go) {
    btnClick = Need(go, nodes::ceo_button::Button);
    imgIcon = Need(go, nodes::ceo_button::Icon);
    if (btnClick) btnClick->onClick.Add([this] { OnClick(); });
}

void CEOPanelBtnView::SetData(CEOInfo* i) {
    info = i;
    if (imgIcon && i) {
        const std::string icon = i->GetCEOIcon();
        if (imgIcon->spriteName() != icon) Util::SetSprite(imgIcon, icon, "UI");
    }
    if (ItemGO) ItemGO->SetActive(true);
}

// Only hides the button; the view and its clone wait for RefreshList to fill them again.
void CEOPanelBtnView::Clear() {
    if (ItemGO) ItemGO->SetActive(false);
}

void CEOPanelBtnView::OnClick() {
    if (!info) return;
    WindowMgr::Instance().OpenWindow<CEOUpgradeWindow>();
    // The CEO is handed over after the opening; the check covers Instance() returning null.
    if (CEOUpgradeWindow* w = CEOUpgradeWindow::Instance()) w->SetData(info);
}

CEOPanelProxy::CEOPanelProxy(platform::SceneObject* go) : ItemGO(go) {
    if (!go) return;
    rectTr = platform::RectTransform::Of(go);
    gridLayout = go->GetComponent<platform::GridLayoutGroup>();
    btnCEO = Need(go, nodes::ceo_column::HireButton);
    btnTemplate = Need(go, nodes::ceo_column::Template);
    if (btnTemplate) btnTemplate->SetActive(false);
}

void CEOPanelProxy::SetData() {
    if (!ItemGO) return;
    RefreshList();
    m_bind.On(btnCEO, [this] { OnBtnCEOClick(); });
    m_bind.Msg<&CEOPanelProxy::OnCEOUpgrade>(SendType::CEOUpgrade, this);
    ItemGO->SetActive(true);
}

void CEOPanelProxy::ClearData() {
    m_bind.Clear();
    if (ItemGO) ItemGO->SetActive(false);
}

void CEOPanelProxy::OnBtnCEOClick() {
    WindowMgr::Instance().OpenWindow("CEOWindow");
}

// Packs the hired CEOs into the front of viewList, with `hired` as both the count and the next
// free slot. With levels 2, 0 and 1, views 0 and 1 show the first and third CEO and later views
// are hidden.
void CEOPanelProxy::RefreshList() {
    int hired = 0;
    for (const auto& ceo : CEOMgr::Instance().infoList()) {
        if (ceo->Lv() <= 0) continue;
        if (static_cast<size_t>(hired) >= viewList.size()) {
            // Without a template or a clone the loop ends early; `hired` then counts just the
            // filled views, so the hiding and the height below still agree with it.
            if (!btnTemplate) break;
            platform::SceneObject* go =
                platform::Template::Clone(*btnTemplate, btnTemplate->transform()->parent());
            if (!go) break;
            viewList.push_back(std::make_unique<CEOPanelBtnView>(go));
        }
        viewList[static_cast<size_t>(hired)]->SetData(ceo.get());
        ++hired;
    }
    for (size_t i = static_cast<size_t>(hired); i < viewList.size(); ++i) viewList[i]->Clear();
    if (ceoCount != hired) {
        ceoCount = hired;
        // One more than the CEOs, for the fixed button that opens the CEO window: 3 hired make 4
        // buttons, which fold into two columns of 2 rows.
        SetHeight(rectTr, gridLayout, ceoCount + 1);
    }
}

}  // namespace game
