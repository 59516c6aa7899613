/*
 * Runs the pop-ups for offline earnings, a floor's prestige and the next world or round, and finds
 * the nodes of the new-floor pop-up. The first three share a pattern: InitCtrl finds the nodes, a
 * refresh writes the texts from current game state, and InitMsg and ClearMsg bind and release the
 * buttons and messages. The game changes themselves are made in actions, and a refused action
 * leaves its window open. The prestige window also needs a floor, so it is opened through OpenFor,
 * which hands the floor over.
 */
#include "ui/OtherWindows.h"

#include <cctype>
#include <cmath>
#include <string>

#include "actions/PlayerActions.h"
#include "config/RefWorld.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/scene/Template.h"
#include "platform/ui/Graphic.h"
#include "progression/FormatText.h"
#include "ui/WindowNodes.h"

namespace game {

// ---- OfflineWindow ----

void OfflineWindow::InitCtrl() {
    namespace n = nodes::offline_window;
    btnClose = Need(gameObject(), n::Close);
    txtCount = Need(gameObject(), n::Count);
    btnAD = Need(gameObject(), n::Ad);
    btnDiamond = Need(gameObject(), n::Diamond);
    txtCost = Need(gameObject(), n::Cost);
    txtClosePays = Need(gameObject(), n::ClosePays);
    txtAdPays = Need(gameObject(), n::AdPays);
    txtDiamondPays = Need(gameObject(), n::DiamondPays);
    diamondCost = actions::kOfflineDiamondCost;
}

void OfflineWindow::Refresh() {
    // Read again on each refresh, as the offer can change while the window is open;
    // OfflineTimeGain leads here too.
    reward = actions::OfflineOffer();
    Util::SetText(txtCount, BigNum(reward));
    Util::SetText(txtCost, BigNum(diamondCost));
    // Rounded, not cut off, so a float just under a whole percent still shows the whole one: a
    // rate of 0.25 reads as 25.
    const int percent =
        static_cast<int>(std::lround(actions::OfflinePoolShareRate() * 100.f));
    Util::SetText(txtClosePays, "Close keeps " + BigNum(actions::OfflinePoolShare()) + " (" +
                                    std::to_string(percent) + " %) in your factories");
    Util::SetText(txtAdPays,
                  "Pays " + BigNum(actions::OfflineClaimReward(actions::OfflineClaim::Ad)));
    Util::SetText(txtDiamondPays,
                  "Pays " + BigNum(actions::OfflineClaimReward(actions::OfflineClaim::Diamonds)));
}

void OfflineWindow::OnPreOpen() {
    Refresh();
}

void OfflineWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
    m_binds.On(btnAD, [this] { OnADClick(); });
    m_binds.On(btnDiamond, [this] { OnDiamondClick(); });
    Send::RegisterMsg(SendType::OfflineTimeGain,
                      BroadcastCallBack::Make<&OfflineWindow::OfflineTimeGain>(this));
}

void OfflineWindow::ClearMsg() {
    m_binds.Clear();
    Send::UnregisterMsg(SendType::OfflineTimeGain,
                        BroadcastCallBack::Make<&OfflineWindow::OfflineTimeGain>(this));
}

void OfflineWindow::OfflineTimeGain(Payload) {
    Refresh();
}

void OfflineWindow::OnCloseClick() {
    // Closing is a choice of its own: the offer is settled first, and the text on the window tells
    // the player which share is kept.
    actions::CloseOfflineOffer();
    CloseWindow();
}

bool OfflineWindow::OfferTaken() {
    // Taken already (another way, such as the console): the window only closes.
    if (actions::OfflineOffer() > 0.0) return false;
    // Returning true tells the click handler to stop, so no ad is started and no diamonds are
    // asked for an offer that is gone.
    CloseWindow();
    return true;
}

void OfflineWindow::OnADClick() {
    if (OfferTaken()) return;
    // The window stays open until the claim calls back. The callback closes it by type through
    // WindowMgr and so does not hold a pointer to this window.
    actions::ClaimOfflineWithAd([] { WindowMgr::Instance().CloseWindow<OfflineWindow>(); });
}

void OfflineWindow::OnDiamondClick() {
    if (OfferTaken()) return;
    // Closes only when the claim went through; otherwise the player can still pick another way.
    if (actions::ClaimOfflineWithDiamonds().done()) CloseWindow();
}

// ---- ResetFloorWindow ----

void ResetFloorWindow::InitCtrl() {
    namespace n = nodes::reset_floor_window;
    txtCurStage = Need(gameObject(), n::CurStage);
    txtNextStage = Need(gameObject(), n::NextStage);
    txtProfit = Need(gameObject(), n::Profit);
    imgIcon = Need(gameObject(), n::Icon);
    btnClose = Need(gameObject(), n::Close);
    btnReset = Need(gameObject(), n::Reset);
}

void ResetFloorWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
    m_binds.On(btnReset, [this] { OnResetClick(); });
}

void ResetFloorWindow::ClearMsg() {
    m_binds.Clear();
}

bool ResetFloorWindow::OpenFor(FloorInfo& info) {
    // Asked before anything opens, so a floor that cannot be reset shows no window.
    if (!actions::OpenPrestige(info).done()) return false;
    WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
    ResetFloorWindow* w = Instance();
    if (!w) return false;
    // The floor is handed over after opening, and SetData refreshes by itself. Until a floor is
    // set, Refresh and the reset button do nothing.
    w->SetData(&info);
    return true;
}

void ResetFloorWindow::SetData(FloorInfo* info) {
    // Only borrowed: the floor must stay alive for as long as this window may use it.
    floorInfo = info;
    Refresh();
}

void ResetFloorWindow::Refresh() {
    if (!floorInfo) return;
    const int p = floorInfo->PrestigeLv();
    // For prestige 2 the window shows "Stage 2 - MAX", "Stage 3" and the sprite "ranking3".
    const int n = p + 1;
    Util::SetSprite(imgIcon, "ranking" + std::to_string(n), "UI");
    Util::SetText(txtCurStage, "Stage {0} - {1}", p, "MAX");
    Util::SetText(txtNextStage, "Stage {0}", n);
    // The profit is a multiplier, so 1 is taken off to get the gain: 1.5 becomes 50 and reads
    // "Profit + 50%".
    const double share = (floorInfo->GetPrestigeProfit(n) - 1.0) * 100.0;
    Util::SetText(txtProfit, "Profit + {0}", fmt::format("{:.0f}%", share));
}

void ResetFloorWindow::OnCloseClick() {
    CloseWindow();
}

void ResetFloorWindow::OnResetClick() {
    if (!floorInfo) return;
    actions::Prestige(*floorInfo, [] { WindowMgr::Instance().CloseWindow<ResetFloorWindow>(); });
}

// ---- NewWorldWindow ----

NewWorldPoint::NewWorldPoint(platform::SceneObject* go) : ItemGO(go) {
    imgYes = Need(go, nodes::new_world_point::Yes);
}

void NewWorldPoint::Show(bool achieve) {
    SetShown(imgYes, achieve);
    SetShown(ItemGO, true);
}

void NewWorldPoint::Clear() {
    SetShown(ItemGO, false);
}

void NewWorldWindow::InitCtrl() {
    namespace n = nodes::new_world_window;
    txtTitle = Need(gameObject(), n::Title);
    txtDesc = Need(gameObject(), n::Desc);
    btnEnter = Need(gameObject(), n::Enter);
    imgUnActive = Need(gameObject(), n::EnterLock);
    btnClose = Need(gameObject(), n::Close);
    pointTemplate = Need(gameObject(), n::Point);
    SetShown(pointTemplate, false);
}

void NewWorldWindow::OnPreOpen() {
    RefreshPoint();
}

void NewWorldWindow::InitMsg() {
    m_binds.On(btnEnter, [this] { OnEnterClick(); });
    m_binds.On(btnClose, [this] { CloseWindow(); });
    Send::RegisterMsg(SendType::RefreshNewWorld,
                      BroadcastCallBack::Make<&NewWorldWindow::OnRefreshNewWorld>(this));
}

void NewWorldWindow::ClearMsg() {
    m_binds.Clear();
    Send::UnregisterMsg(SendType::RefreshNewWorld,
                        BroadcastCallBack::Make<&NewWorldWindow::OnRefreshNewWorld>(this));
}

void NewWorldWindow::RefreshPoint() {
    const auto& mgr = FactoryMgr::Instance();
    const int n = mgr.GetPointCount();
    int done = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= static_cast<int>(pointList.size())) {
            // Stopping early leaves done below n, so the enter button stays locked if a point
            // could not be made.
            if (!pointTemplate) break;
            platform::SceneObject* go =
                platform::Template::Clone(*pointTemplate, pointTemplate->transform()->parent());
            if (!go) break;
            go->SetName("pointBg" + std::to_string(i + 1));
            pointList.push_back(std::make_unique<NewWorldPoint>(go));
        }
        const bool complete = mgr.IsFactoryInfoComplete(i);
        pointList[i]->Show(complete);
        done += complete ? 1 : 0;
    }
    // A negative n is raised to 0 first; cast straight to size_t it would become huge and old
    // points would stay visible.
    for (size_t i = static_cast<size_t>(std::max(n, 0)); i < pointList.size(); ++i)
        pointList[i]->Clear();
    if (mgr.CurWorldID() == mgr.maxWorldID) {  // the end game: the portal starts the next round
        Util::SetText(txtTitle, "NEXT ROUND");
        // Round() counts from 0 and is shown from 1, so the next round is Round() + 2: the first
        // time through offers round 2.
        Util::SetText(txtDesc, "COMPLETE {0} FACTORIES\nTO START\nROUND {1}!", n, mgr.Round() + 2);
    } else {
        Util::SetText(txtTitle, "NEW WORLD");
        const RefWorld* next = RefWorld::GetRef(mgr.CurWorldID() + 1);
        std::string name = next ? next->WorldName : std::string("the next world");
        // The cast to unsigned char is required, since toupper has undefined behaviour for
        // negative char values. It works byte by byte, so it suits plain ASCII names.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Util::SetText(txtDesc, "COMPLETE {0} FACTORIES\nTO ENTER\n{1}!", n, name);
    }
    SetShown(imgUnActive, done < n);
}

void NewWorldWindow::OnEnterClick() {
    // The lock image set by RefreshPoint doubles as the state checked here; while it shows, a tap
    // does nothing.
    if (imgUnActive && imgUnActive->activeSelf()) return;
    if (actions::EnterNextWorld().done()) CloseWindow();
}

// ---- NewFloorWindow ----

void NewFloorWindow::InitCtrl() {
    animalModelParent = Need(gameObject(), nodes::new_floor_window::Model);
    btnOK = Need(gameObject(), nodes::new_floor_window::OK);
}

}  // namespace game
