#pragma once

#include <functional>
#include <memory>

#include "shell/Send.h"
#include "ui/ColumnProxies.h"
#include "ui/PanelProxy.h"
#include "ui/TimePanelProxy.h"

namespace platform {
class SceneObject;
class Button;
class Text;
class Animator;
}  // namespace platform

namespace game {

// The top button row of the main screen ("Root/Top") with the left column.
class TopPanelProxy {
public:
    explicit TopPanelProxy(platform::SceneObject* go);
    void OnOpen();
    void OnClose();
    void Update();
    void ShowBtn(bool show);
    void RefreshNewFloor();
    void RefreshMultiple();
    void RefreshSpinWait();
    // The end game's round under the currency bar, from round 2 on; the build-floor button
    // sits under it while it shows.
    void RefreshRound();

    static constexpr float ROUND_GAP = 12.f;  // between the round and the build-floor button

    platform::SceneObject* ItemGO = nullptr;
    platform::SceneObject* roundTag = nullptr;
    platform::Text* txtRound = nullptr;
    platform::Button* btnSpin = nullptr;
    platform::Button* btnNewFloor = nullptr;
    platform::Text* txtMultiple = nullptr;
    platform::Button* btnMultiple = nullptr;
    platform::Button* btnSetting = nullptr;  // the gear under the boost button
    platform::SceneObject* spinWait = nullptr;  // the wheel's rest, counted down on its button
    platform::Text* txtSpinWait = nullptr;
    long long m_spinWaitShown = -1;  // the whole seconds the countdown shows
    std::unique_ptr<CEOPanelProxy> ceoPanelProxy;
    std::unique_ptr<TipPanelProxy> tipPanelProxy;
    std::unique_ptr<TimePanelProxy> timePanelProxy;

private:
    void OnRefreshNewFloor(Payload) { RefreshNewFloor(); }
    void OnShow(Payload) { ShowBtn(true); }
    void OnHide(Payload) { ShowBtn(false); }
    void OnMul(Payload) { RefreshMultiple(); }
    void OnWorldChange(Payload) { RefreshRound(); }
    float m_newFloorY = 0.f;  // the build-floor button's place in the template
    Bindings m_bind;
};

// The bottom button bar ("Root/Bottom").
class BottomPanelProxy {
public:
    explicit BottomPanelProxy(platform::SceneObject* go);
    void OnOpen();
    void OnClose();
    void Refresh();
    void ShowBtn(bool show);
    void RefreshCoin();
    void RefreshArrows();
    void RefreshMissionTip();
    void RefreshAchTip();
    void OnCollect();

    platform::SceneObject* ItemGO = nullptr;
    platform::Button* btnShop = nullptr;
    platform::Button* btnMission = nullptr;
    platform::Button* btnCollect = nullptr;
    platform::Button* btnNext = nullptr;
    platform::Button* btnPre = nullptr;
    platform::Button* btnPortal = nullptr;
    platform::Button* btnUpgrade = nullptr;
    platform::Button* btnAchievement = nullptr;
    platform::Text* txtCoin = nullptr;
    platform::Text* txtMissionTip = nullptr;
    platform::SceneObject* missionTipTR = nullptr;
    platform::Animator* psCoin = nullptr;
    platform::SceneObject* achTipTR = nullptr;
    platform::Text* txtAchTip = nullptr;

private:
    void OnMissionTip(Payload) { RefreshMissionTip(); }
    void OnFloorUnlock(Payload) { RefreshArrows(); }
    void OnFactoryChange(Payload);
    void OnUnlockAll(Payload);
    void OnCoinChange(Payload) { RefreshCoin(); }
    void OnAch(Payload) { RefreshAchTip(); }
    Bindings m_bind;
    int m_achShown = -1;
};

}  // namespace game
