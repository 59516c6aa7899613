/*
 * Runs the research window from opening to click. `UpgradeWindow` makes one `UpgradePanelProxy`
 * per tab; on opening, each proxy fetches its entries and gives their count to a recycling list,
 * whose fill callback binds a row object to an entry through an `UpgradeView`. A click on a row
 * calls into `actions`, and the gold, diamond and research messages refresh the lists. `InitCtrl`
 * has to run first, since opening, messages and tab changes use the two proxies without a null
 * check.
 */
#include "ui/UpgradeWindow.h"

#include "actions/PlayerActions.h"
#include "config/RefUpgrade.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "progression/FormatText.h"
#include "shell/CoDelegator.h"
#include "ui/WindowNodes.h"

namespace game {
namespace {
constexpr std::string_view kAtlas = "UI";
}  // namespace

// ---- UpgradeView ----

void UpgradeView::Init(platform::SceneObject* itemGO) {
    // A recycled row passes here on each `SetData`. The guard keeps the click handlers below from
    // being added again, which would make one click run the action twice.
    if (ItemGO) return;
    ItemGO = itemGO;
    Trans = itemGO->transform();
    namespace n = nodes::upgrade_row;
    imgOver = Need(itemGO, n::Over);
    imgIcon = Need(itemGO, n::Icon);
    txtLv = Need(itemGO, n::Level);
    txtName = Need(itemGO, n::Name);
    txtDesc = Need(itemGO, n::Desc);
    imgFill = Need(itemGO, n::Fill);
    txtFill = Need(itemGO, n::FillText);
    btnUpgrade = Need(itemGO, n::Upgrade);
    trBtnUnactive = Need(itemGO, n::UpgradeLock);
    txtCost = Need(itemGO, n::Cost);
    imgLock = Need(itemGO, n::Lock);
    btnFree = Need(itemGO, n::Free);
    txtFreeCount = Need(itemGO, n::FreeCount);
    // `Refresh` touches this button only for common research, so an epic row relies on it being
    // hidden here.
    SetShown(btnFree, false);
    if (btnUpgrade) btnUpgrade->onClick.Add([this] { OnUpgradeClick(); });
    if (btnFree) btnFree->onClick.Add([this] { OnFreeClick(); });
}

void UpgradeView::SetData(platform::SceneObject* itemGO, UpgradeInfo* info) {
    Init(itemGO);
    upgradeInfo = info;
    // Texts and icon are set again only when the row gets an entry with another `Index`: going
    // from 4 to 7 refills them, a repeat of 7 goes straight to `Refresh`.
    if (info && info->refUpgrade()->Index != curUpgradeID) {
        const RefUpgrade* ref = info->refUpgrade();
        curUpgradeID = ref->Index;
        Util::SetText(txtName, ref->Name);
        Util::SetSprite(imgIcon, ref->Icon, kAtlas);
        Util::SetText(txtDesc, FormatText(ref->Desc, info->GetProfitStr(1)));
    }
    Refresh();
    SetShown(ItemGO, true);
}

void UpgradeView::Refresh() {
    if (!upgradeInfo) return;
    const int lv = upgradeInfo->Lv();
    const int max = upgradeInfo->refUpgrade()->Max;
    const bool unlocked = upgradeInfo->IsUnLock();
    canUpgrade = upgradeInfo->CanUpgrade();
    Util::SetText(txtLv, "LV {0}", lv);
    // Level 3 of 12 gives 0.25; without the casts integer division would give 0. A maximum of 0
    // counts as complete, which also avoids a division by zero.
    const float progress = max > 0 ? static_cast<float>(lv) / static_cast<float>(max) : 1.f;
    isMax = progress >= 1.f;
    SetShown(imgOver, isMax);
    SetShown(btnUpgrade, !isMax);
    if (imgFill) imgFill->fillAmount = progress;
    // At level 0 the bar's text is emptied.
    Util::SetText(txtFill, lv != 0 ? upgradeInfo->GetProfitStr(0) : std::string());
    Util::SetText(txtCost, BigNum(upgradeInfo->GetCost()));
    // The cover follows `canUpgrade` and the lock image follows the unlock state; each is set by
    // itself, so a row can show either or both.
    SetShown(trBtnUnactive, !canUpgrade);
    SetShown(imgLock, !unlocked);
    if (upgradeInfo->refUpgrade()->UpgradeType == UpgradeType::Common) {
        // A count of 2 shows the button with `level+2`; at 0 the button is hidden and its old text
        // stays.
        const int n = upgradeInfo->CanFreeUpgradeCount();
        SetShown(btnFree, n > 0);
        if (n > 0) Util::SetText(txtFreeCount, "level+{0}", n);
    }
}

void UpgradeView::ClearData() {
    // The entry and `curUpgradeID` are kept, so showing the same entry later skips the refill.
    SetShown(ItemGO, false);
}

void UpgradeView::OnUpgradeClick() {
    // `canUpgrade` dates from the last `Refresh`, so the click is judged by the state the row was
    // showing.
    if (!canUpgrade || !upgradeInfo) return;
    actions::Research(*upgradeInfo);
}

void UpgradeView::OnFreeClick() {
    if (!upgradeInfo) return;
    actions::ResearchFree(*upgradeInfo);
}

// ---- UpgradePanelProxy ----

UpgradePanelProxy::UpgradePanelProxy(platform::SceneObject* itemGO, UpgradeType type,
                                     platform::Button* title)
    : ItemGO(itemGO), upgradeType(type), btnTitle(title) {
    Trans = itemGO ? itemGO->transform() : nullptr;
    SR = Need(itemGO, nodes::upgrade_panel::Scroll);
    circularScroll = Need(itemGO, nodes::upgrade_panel::List);
    rowTemplate = Need(itemGO, nodes::upgrade_panel::Row);
    if (title) {
        tabSelected = Need(title->gameObject(), nodes::upgrade_tab::Selected);
        tabFaded = Need(title->gameObject(), nodes::upgrade_tab::Faded);
    }
    // The callback captures `this`, so the proxy must stay at one address while the list can call
    // it; the window holds it through a `unique_ptr` for that. The list passes index then row, the
    // method takes them the other way round.
    if (circularScroll)
        circularScroll->SetFill(
            [this](int index, platform::SceneObject& row) { ScrollCallBack(row, index); });
    SetShown(rowTemplate, false);
}

void UpgradePanelProxy::Show(UpgradeType currentType) {
    const bool shown = upgradeType == currentType;
    SetShown(ItemGO, shown);
    // The shown tab is underlined, the other faded.
    SetShown(tabSelected, shown);
    SetShown(tabFaded, !shown);
}

void UpgradePanelProxy::SetData() {
    // The entries have to be in place before the count is set, because the fill callback reads
    // `infoList`.
    infoList = UpgradeMgr::Instance().GetTypeList(upgradeType);
    if (circularScroll) {
        circularScroll->SetCount(static_cast<int>(infoList.size()));
        circularScroll->Refresh();
    }
    // A second call without `ClearData` in between adds no further listener, so a click on the tab
    // is handled once.
    if (btnTitle && !m_titleListener)
        m_titleListener = btnTitle->onClick.Add([this] { OnTitleClick(); });
    // A scroll still waiting from an earlier call is stopped, which leaves only the newest to run.
    if (m_scrollTop) CoDelegator::StopSequence(m_scrollTop);
    m_scrollTop = CoDelegator::StartSequence(ScrollToTopNextFrame(SR));
}

void UpgradePanelProxy::ClearData() {
    if (btnTitle && m_titleListener) btnTitle->onClick.Remove(m_titleListener);
    // Back to 0 so that the next `SetData` attaches the listener again.
    m_titleListener = 0;
}

void UpgradePanelProxy::ScrollCallBack(platform::SceneObject& cell, int ID) {
    UpgradeView* view = Util::AddMissingComponent<UpgradeView>(&cell);
    if (!view) return;
    // A row object is recorded once, however often it is recycled. The first becomes `upgrade1`,
    // the second `upgrade2`.
    if (std::find(viewList.begin(), viewList.end(), view) == viewList.end()) {
        viewList.push_back(view);
        // Recycled rows get names of their own, so each has a path.
        cell.SetName("upgrade" + std::to_string(viewList.size()));
    }
    // IDs count from 1: with 5 entries, ID 1 is `infoList[0]` and ID 5 is `infoList[4]`, while 0
    // or 6 gives null.
    UpgradeInfo* info =
        ID >= 1 && ID <= static_cast<int>(infoList.size()) ? infoList[ID - 1] : nullptr;
    view->SetData(&cell, info);
}

void UpgradePanelProxy::OnTitleClick() {
    if (UpgradeWindow* w = UpgradeWindow::Instance()) w->ChangeUpgradeType(upgradeType);
}

void UpgradePanelProxy::RefreshList() {
    if (circularScroll) circularScroll->Refresh();
}

// ---- UpgradeWindow ----

std::unique_ptr<UpgradePanelProxy> UpgradeWindow::InitProxy(Node<platform::SceneObject> itemNode,
                                                            Node<platform::Button> btnNode,
                                                            UpgradeType type) {
    auto* item = Need(gameObject(), itemNode);
    auto* btn = Need(gameObject(), btnNode);
    // A missing tab object is logged and the proxy is made all the same, so `common` and `epic`
    // still point to something.
    if (!item) platform::Log::Error("UpgradeWindow: no tab " + std::string(itemNode.path));
    return std::make_unique<UpgradePanelProxy>(item, type, btn);
}

void UpgradeWindow::InitCtrl() {
    namespace n = nodes::upgrade_window;
    btnClose = Need(gameObject(), n::Close);
    common = InitProxy(n::Common, n::CommonTab, UpgradeType::Common);
    epic = InitProxy(n::Epic, n::EpicTab, UpgradeType::Epic);
}

void UpgradeWindow::OnPreOpen() {
    // Each proxy compares its own type with the selected one, so one tab is shown and the other
    // hidden.
    common->Show(upgradeType);
    epic->Show(upgradeType);
    common->SetData();
    epic->SetData();
}

void UpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    if (common) common->ClearData();
    if (epic) epic->ClearData();
}

void UpgradeWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
    // `ClearMsg` mirrors this list: a message added here needs the same method and object
    // unregistered there.
    Send::RegisterMsg(SendType::GoldChange,
                      BroadcastCallBack::Make<&UpgradeWindow::GoldChange>(this));
    Send::RegisterMsg(SendType::DiamondChange,
                      BroadcastCallBack::Make<&UpgradeWindow::DiamondChange>(this));
    Send::RegisterMsg(SendType::ResearchRefresh,
                      BroadcastCallBack::Make<&UpgradeWindow::UpgradeRefresh>(this));
}

void UpgradeWindow::ClearMsg() {
    m_binds.Clear();
    Send::UnregisterMsg(SendType::GoldChange,
                        BroadcastCallBack::Make<&UpgradeWindow::GoldChange>(this));
    Send::UnregisterMsg(SendType::DiamondChange,
                        BroadcastCallBack::Make<&UpgradeWindow::DiamondChange>(this));
    Send::UnregisterMsg(SendType::ResearchRefresh,
                        BroadcastCallBack::Make<&UpgradeWindow::UpgradeRefresh>(this));
}

// Refreshes only the tab that is paid for in cash; `DiamondChange` does the same for the epic one.
void UpgradeWindow::GoldChange(Payload) {
    common->RefreshList();
}

void UpgradeWindow::DiamondChange(Payload) {
    epic->RefreshList();
}

void UpgradeWindow::UpgradeRefresh(Payload) {
    common->RefreshList();
    epic->RefreshList();
}

void UpgradeWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
}

// Both lists were filled in `OnPreOpen`, so changing tab only switches what is visible and loads
// nothing.
void UpgradeWindow::ChangeUpgradeType(UpgradeType type) {
    if (type == upgradeType) return;
    upgradeType = type;
    common->Show(type);
    epic->Show(type);
}

}  // namespace game
