#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class FloorInfo;

// The earnings of the time away: take them, twice for a rewarded ad, or three times for 50
// diamonds. Opened by the offline model on a resume after at least a minute away.
class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    static constexpr std::string_view WindowName = "OfflineWindow";

    platform::Button* btnClose = nullptr;
    platform::Text* txtCount = nullptr;
    platform::Button* btnAD = nullptr;
    platform::Button* btnDiamond = nullptr;
    platform::Text* txtCost = nullptr;
    // What each button pays.
    platform::Text* txtClosePays = nullptr;
    platform::Text* txtAdPays = nullptr;
    platform::Text* txtDiamondPays = nullptr;
    int diamondCost = 50;
    double reward = 0.0;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Another resume while open: the amount is counted again.
    void OfflineTimeGain(Payload);
    void OnCloseClick();
    void OnADClick();
    void OnDiamondClick();

private:
    void Refresh();
    bool OfferTaken();
    Bindings m_binds;
};

// The prestige of one floor, granted through a rewarded ad.
class ResetFloorWindow : public BaseWindowWrapper<ResetFloorWindow> {
public:
    static constexpr std::string_view WindowName = "ResetFloorWindow";

    platform::Text* txtCurStage = nullptr;
    platform::Text* txtNextStage = nullptr;
    platform::Text* txtProfit = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Button* btnClose = nullptr;
    platform::Button* btnReset = nullptr;
    FloorInfo* floorInfo = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    // The floor panel's prestige button: opens the window on the floor (false, and nothing
    // opens, when the floor cannot prestige now).
    static bool OpenFor(FloorInfo& info);
    void SetData(FloorInfo* info);
    void Refresh();
    void OnCloseClick();
    void OnResetClick();

private:
    Bindings m_binds;
};

// One factory's point on the new-world window (ticked once the factory is complete).
class NewWorldPoint {
public:
    explicit NewWorldPoint(platform::SceneObject* go);
    platform::SceneObject* ItemGO = nullptr;
    platform::SceneObject* imgYes = nullptr;
    void Show(bool achieve);
    void Clear();
};

// The way into the next world, open once every factory of this one is complete.
class NewWorldWindow : public BaseWindowWrapper<NewWorldWindow> {
public:
    static constexpr std::string_view WindowName = "NewWorldWindow";

    platform::Text* txtTitle = nullptr;  // "NEW WORLD", or "NEXT ROUND" at the last world
    platform::Text* txtDesc = nullptr;
    platform::Button* btnEnter = nullptr;
    platform::SceneObject* imgUnActive = nullptr;
    platform::Button* btnClose = nullptr;
    platform::SceneObject* pointTemplate = nullptr;
    std::vector<std::unique_ptr<NewWorldPoint>> pointList;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnRefreshNewWorld(Payload) { RefreshPoint(); }
    void RefreshPoint();
    void OnEnterClick();

private:
    Bindings m_binds;
};

// The new floor's window: nothing opens it; the factory views close it on every new floor.
class NewFloorWindow : public BaseWindowWrapper<NewFloorWindow> {
public:
    static constexpr std::string_view WindowName = "NewFloorWindow";

    platform::Transform* animalModelParent = nullptr;
    platform::Button* btnOK = nullptr;
    FloorInfo* floorInfo = nullptr;
    int FloorID = 0;

    void InitCtrl() override;
};

}  // namespace game
