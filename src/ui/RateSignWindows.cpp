/*
 * Drives the rating prompt and the sign-in calendar. The calendar clones its day template for
 * entries of SignMgr's list and keeps the resulting views, so a later refresh mostly rebinds what
 * is already there. Pressing a day runs the sign action and redraws that one day, while a
 * SignDayChange message redraws the whole list. InitCtrl has to find the template and its parent
 * before OnPreOpen fills the list.
 */
#include "ui/RateSignWindows.h"

#include "actions/PlayerActions.h"
#include "config/RefSign.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "progression/SignInfo.h"
#include "progression/SignMgr.h"
#include "ui/WindowNodes.h"

namespace game {

// ---- RateWindow ----

void RateWindow::InitCtrl() {
    btnYes = Need(gameObject(), nodes::rate_window::Yes);
    btnNo = Need(gameObject(), nodes::rate_window::No);
}

void RateWindow::InitMsg() {
    m_binds.On(btnYes, [this] { OnYesClick(); });
    m_binds.On(btnNo, [this] { OnNoClick(); });
}

void RateWindow::ClearMsg() {
    m_binds.Clear();
}

void RateWindow::OnYesClick() {
    actions::Rate();
    CloseWindow();
}

void RateWindow::OnNoClick() {
    CloseWindow();
}

// ---- SignItemView ----

SignItemView::SignItemView(platform::SceneObject* go) : signGo(go) {
    namespace n = nodes::sign_day;
    imgGet = Need(go, n::Got);
    btnCanGet = Need(go, n::Get);
    btnLock = Need(go, n::Lock);
    txtDay = Need(go, n::Day);
    txtReward = Need(go, n::Reward);
    // Added once for the life of the view, outside any Bindings. It captures this, so the view
    // must not move in memory.
    if (btnCanGet) btnCanGet->onClick.Add([this] { OnGetClick(); });
}

void SignItemView::SetData(SignInfo* info) {
    signInfo = info;
    SetShown(signGo, true);
    Refresh();
}

void SignItemView::Refresh() {
    if (!signInfo) return;
    // The three nodes are exclusive: a state shows its own node and hides the other two.
    SetShown(btnCanGet, signInfo->signState == SignState::CanSign);
    SetShown(btnLock, signInfo->signState == SignState::SignLock);
    SetShown(imgGet, signInfo->signState == SignState::Signed);
    Util::SetText(txtReward, BigNum(signInfo->refSign->RewardNum));
    Util::SetText(txtDay, "Day " + std::to_string(signInfo->refSign->Day));
}

void SignItemView::OnGetClick() {
    if (!signInfo) return;
    SignInfo* info = signInfo;
    actions::Sign(info->refSign->Day);
    Refresh();
}

// Hides the clone but keeps it for reuse. With signInfo null, Refresh and OnGetClick return early.
void SignItemView::ClearData() {
    signInfo = nullptr;
    SetShown(signGo, false);
}

// ---- SignWindow ----

void SignWindow::InitCtrl() {
    namespace n = nodes::sign_window;
    dayTemplate = Need(gameObject(), n::Day);
    transListParent = Need(gameObject(), n::Days);
    btnClose = Need(gameObject(), n::Close);
    SetShown(dayTemplate, false);
}

void SignWindow::OnPreOpen() {
    RefreshList();
}

void SignWindow::InitMsg() {
    m_binds.On(btnClose, [this] { CloseWindow(); });
    Send::RegisterMsg(SendType::SignDayChange,
                      BroadcastCallBack::Make<&SignWindow::OnSignDayChange>(this));
}

void SignWindow::ClearMsg() {
    m_binds.Clear();
    Send::UnregisterMsg(SendType::SignDayChange,
                        BroadcastCallBack::Make<&SignWindow::OnSignDayChange>(this));
}

void SignWindow::RefreshList() {
    const auto& days = SignMgr::Instance().signInfoList();
    for (size_t i = 0; i < days.size(); ++i) {
        // Clones only what is lacking: seven days with no views make day1 to day7, and the next
        // refresh makes none.
        if (i >= signProxyList.size()) {
            if (!dayTemplate || !transListParent) break;
            platform::SceneObject* go = platform::Template::Clone(*dayTemplate, transListParent);
            if (!go) break;
            go->SetName("day" + std::to_string(i + 1));
            signProxyList.push_back(std::make_unique<SignItemView>(go));
        }
        signProxyList[i]->SetData(days[i].get());
    }
    // Hides views beyond the list: with seven views and five days, indexes 5 and 6 are cleared.
    for (size_t i = days.size(); i < signProxyList.size(); ++i) signProxyList[i]->ClearData();
}

}  // namespace game
