/*
 * Builds the shop's two groups of cards and sizes them to fit what they hold. A refresh runs from
 * the window to each group, whose Fill clones or reuses cards and binds them to ShopMgr's items;
 * Fit then measures the visible cards, and the window adds up the heights. That order matters,
 * because Fit counts the cards Fill has just shown or hidden. Opening the window and the two item
 * messages all lead to the same full refresh, and a press on a card goes to the buy action.
 */
#include "ui/ShopWindow.h"

#include <algorithm>
#include <string>

#include "actions/PlayerActions.h"
#include "config/RefBoost.h"
#include "config/RefShop.h"
#include "economy/BoostInfo.h"
#include "economy/BoostMgr.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "ui/WindowNodes.h"

namespace game {

// ---- item views ----

GroupItemView::GroupItemView(platform::SceneObject* go) : ItemGO(go) {
    // The object is dereferenced at once, so it must not be null; Fill checks its clone before
    // making a view.
    Trans = go->transform();
    namespace n = nodes::shop_card;
    txtTitle = Need(go, n::Title);
    imgIcon = Need(go, n::Icon);
    txtMul = Need(go, n::Mul);
    button = Need(go, n::Buy);
    txtCost = Need(go, n::Cost);
    // OnClick is virtual and called only on a press, after construction, so a TimeWarpView's own
    // version runs.
    if (button) button->onClick.Add([this] { OnClick(); });
}

void GroupItemView::SetData(ShopItemInfo* item) {
    info = item;
    SetShown(ItemGO, true);
}

void GroupItemView::Clear() {
    SetShown(ItemGO, false);
}

void GroupItemView::OnClick() {
    if (info) actions::BuyShopItem(*info, WorldPos(button));
}

void TimeWarpView::SetData(ShopItemInfo* item) {
    // The base call stores info, which Refresh needs, so it comes first.
    GroupItemView::SetData(item);
    Refresh();
}

std::string TimeWarpView::IncomeTimeText(int seconds) {
    // Hours are used only when they come out whole: 7200 gives "2 hours", 5400 gives "90 minutes".
    // Anything under a minute is raised to "1 minute".
    const bool hours = seconds >= 3600 && seconds % 3600 == 0;
    const int n = hours ? seconds / 3600 : std::max(1, seconds / 60);
    return std::to_string(n) + (hours ? " hour" : " minute") + (n == 1 ? "" : "s") +
           " of income";
}

void TimeWarpView::Refresh() {
    if (!info) return;
    Util::SetText(txtMul, info->refShop->Desc);
    // Before there is any income the card says what it gives: that much time of it.
    const double cash = info->TimeWarpCash();
    Util::SetText(txtTitle, cash > 0.0 ? BigNum(cash) : IncomeTimeText(info->refShop->Value));
    Util::SetText(txtCost, BigNum(info->refShop->Param));
}

void TimeWarpView::OnClick() {
    // The coin burst of a time warp starts at its card.
    if (info) actions::BuyShopItem(*info, Trans->position());
}

void BoostView::SetData(ShopItemInfo* item) {
    GroupItemView::SetData(item);
    // For a boost item, Value is the key of its BoostInfo; for a time warp, the same field is a
    // number of seconds.
    boostInfo = item ? BoostMgr::Instance().GetInfo(item->refShop->Value) : nullptr;
    if (boostInfo)
        Refresh();
    else
        platform::Log::Error("BoostInfo is null!");
}

void BoostView::Refresh() {
    if (!info || !boostInfo) return;
    Util::SetText(txtMul, "x" + FloatText(boostInfo->refBoost->Multiple));
    Util::SetText(txtTitle, info->refShop->Desc);
    Util::SetText(txtCost, BigNum(info->refShop->Param));
}

// ---- groups ----

ShopGroupView::ShopGroupView(platform::SceneObject* go) : ItemGO(go) {
    txtTitle = Need(go, nodes::shop_group::Title);
    itemTemplate = Need(go, nodes::shop_group::Card);
    SetShown(itemTemplate, false);
}

// Binds list[i] to viewList[i], growing the views as needed. The body can stay in this source file
// because both groups that instantiate it are here.
template <class View>
void ShopGroupView::Fill(const std::vector<ShopItemInfo*>& list, const char* rowName) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= viewList.size()) {
            if (!itemTemplate) break;
            // Clones go under the template's own parent, so they join the same grid; the hidden
            // template is shown again on each clone by SetData.
            platform::SceneObject* row =
                platform::Template::Clone(*itemTemplate, itemTemplate->transform()->parent());
            if (!row) break;
            row->SetName(std::string(rowName) + std::to_string(i + 1));
            viewList.push_back(std::make_unique<View>(row));
        }
        viewList[i]->SetData(list[i]);
    }
    // Cards left over from a longer list are hidden and kept for the next refresh.
    for (size_t i = list.size(); i < viewList.size(); ++i) viewList[i]->Clear();
}

float ShopGroupView::Fit() {
    auto* plane = Need(ItemGO, nodes::shop_group::Plane);
    auto* grid = plane ? plane->GetComponent<platform::GridLayoutGroup>() : nullptr;
    auto* group = platform::RectTransform::Of(ItemGO);
    auto* planeRt = platform::RectTransform::Of(plane);
    if (!grid || !group || !planeRt) return 0.f;
    int shown = 0;
    // Only visible cards take up room; the hidden ones from earlier lists are left out.
    for (auto& v : viewList) shown += v->ItemGO->activeSelf() ? 1 : 0;
    const int columns = std::max(1, grid->constraintCount);
    // Rounds up: 5 cards in 3 columns give (5 + 2) / 3 = 2 rows, and no cards give 0. The column
    // count is at least 1, which prevents a division by zero.
    const int rows = (shown + columns - 1) / columns;
    const float planeH = static_cast<float>(rows) * (grid->cellSize.y + grid->spacing.y) +
                         grid->padding.z + grid->padding.w;
    planeRt->SetSizeDelta({planeRt->sizeDelta().x, planeH});
    // A plane placed below the group's origin has a negative y, so subtracting it adds the space
    // above: height 400 at y -60 gives 460.
    const float h = planeH - planeRt->anchoredPosition().y;
    group->SetSizeDelta({group->sizeDelta().x, h});
    return h;
}

void TimeWarpGroup::RefreshList() {
    Fill<TimeWarpView>(ShopMgr::Instance().GetTypeList(ItemType::TimeWarp), "item");
}

void BoostGroup::RefreshList() {
    Fill<BoostView>(ShopMgr::Instance().GetTypeList(ItemType::Boost), "item");
}

// ---- window ----

void ShopWindow::InitCtrl() {
    namespace n = nodes::shop_window;
    groupParent = Need(gameObject(), n::Groups);
    timeWarpGO = Need(gameObject(), n::TimeWarp);
    boostGO = Need(gameObject(), n::Boost);
    if (timeWarpGO) timeWarpGroup = std::make_unique<TimeWarpGroup>(timeWarpGO);
    if (boostGO) boostGroup = std::make_unique<BoostGroup>(boostGO);
}

void ShopWindow::OnPreOpen() {
    // Each opening starts at the top of the list. RefreshList leaves the position alone, so a
    // purchase while open does not make the list jump.
    if (groupParent) groupParent->SetAnchoredPosition({0.f, 0.f});
    RefreshList();
}

void ShopWindow::OnOpen() {
    // Sends the window's name, so the receiver can tell which window the close button is for.
    Send::SendMsg(SendType::ShowTopClose, {std::string_view(WindowName)});
}

void ShopWindow::OnPreClose() {
    // Closed by the back key or by a guide: the currency bar's close button goes with it.
    Send::SendMsg(SendType::ShowTopClose, {std::string_view()});
}

void ShopWindow::InitMsg() {
    Send::RegisterMsg(SendType::UseItemChange,
                      BroadcastCallBack::Make<&ShopWindow::OnUseItemChange>(this));
    Send::RegisterMsg(SendType::UnLockItemSuccess,
                      BroadcastCallBack::Make<&ShopWindow::OnUnLockItem>(this));
}

void ShopWindow::ClearMsg() {
    // The callback is rebuilt from the same method and object as in InitMsg, so the pairs in the
    // two methods must be kept in step.
    Send::UnregisterMsg(SendType::UseItemChange,
                        BroadcastCallBack::Make<&ShopWindow::OnUseItemChange>(this));
    Send::UnregisterMsg(SendType::UnLockItemSuccess,
                        BroadcastCallBack::Make<&ShopWindow::OnUnLockItem>(this));
}

void ShopWindow::RefreshList() {
    float h = 0.f;
    if (timeWarpGroup) {
        timeWarpGroup->RefreshList();
        h += timeWarpGroup->Fit();
    }
    if (boostGroup) {
        boostGroup->RefreshList();
        h += boostGroup->Fit();
    }
    if (groupParent) {
        float spacing = 0.f;
        if (auto* layout = groupParent->gameObject()->GetComponent<platform::LinearLayoutGroup>())
            spacing = layout->spacing;
        // One spacing is added for the gap between the two groups. The width is kept; only the
        // height follows the content, so the scrolled area matches the cards.
        groupParent->SetSizeDelta({groupParent->sizeDelta().x, h + spacing});
    }
}

}  // namespace game
