#pragma once

#include <memory>
#include <string_view>

#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/FlyRewardProxy.h"
#include "ui/GuideHand.h"
#include "ui/MainPanels.h"
#include "ui/PanelProxy.h"

namespace game {

// The main screen over the factory: the top row with the left column, the bottom bar and the
// flying bonus, and the first-time guidance. Its buttons appear once the first floor earns.
class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    static constexpr std::string_view WindowName = "MainWindow";

    bool isShowBtn = false;
    std::unique_ptr<TopPanelProxy> topPanelProxy;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;
    std::unique_ptr<BottomPanelProxy> bottomPanelProxy;
    std::unique_ptr<GuideHand> guideHand;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    void ShowBtn();

private:
    void OnFloorUnlock(Payload) { ShowBtn(); }
    Bindings m_bind;
};

// The loading screen (no code of its own beyond its name).
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    static constexpr std::string_view WindowName = "LoadingWindow";
};

}  // namespace game
