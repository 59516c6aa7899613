/*
 * Builds the main screen's parts from the window's nodes and passes open, close and frame calls on
 * to them. The button rows stay hidden until the factories have an income.
 */
#include "ui/MainWindow.h"

#include "economy/FactoryMgr.h"
#include "shell/Util.h"
#include "ui/UiNodes.h"

namespace game {

void MainWindow::InitCtrl() {
    topPanelProxy = std::make_unique<TopPanelProxy>(
        Need(gameObject(), nodes::main_window::Top));
    bottomPanelProxy = std::make_unique<BottomPanelProxy>(
        Need(gameObject(), nodes::main_window::Bottom));
    flyRewardProxy = std::make_unique<FlyRewardProxy>(
        Need(gameObject(), nodes::main_window::FlyReward));
    // Must come after the bottom panel is built, since it takes that panel's collect button.
    guideHand = std::make_unique<GuideHand>(Need(gameObject(), nodes::main_window::Guide),
                                            bottomPanelProxy->btnCollect);
}

void MainWindow::OnPreOpen() {
    ShowBtn();
}

void MainWindow::ShowBtn() {
    // A one-way switch: once true it is not turned off here. Until then each opening and each
    // floor unlock checks the income again.
    if (isShowBtn) return;
    isShowBtn = FactoryMgr::Instance().HasIncome();
    topPanelProxy->ShowBtn(isShowBtn);
    bottomPanelProxy->ShowBtn(isShowBtn);
}

void MainWindow::OnOpen() {
    topPanelProxy->OnOpen();
    bottomPanelProxy->OnOpen();
    flyRewardProxy->OnOpen();
}

void MainWindow::OnClose() {
    topPanelProxy->OnClose();
    bottomPanelProxy->OnClose();
    flyRewardProxy->OnClose();
    BaseWindow::OnClose();
}

void MainWindow::InitMsg() {
    m_bind.Msg<&MainWindow::OnFloorUnlock>(SendType::FloorUnlock, this);
}

void MainWindow::ClearMsg() {
    m_bind.Clear();
}

void MainWindow::Update() {
    flyRewardProxy->Update();
    topPanelProxy->Update();
    guideHand->Update();
}

}  // namespace game
