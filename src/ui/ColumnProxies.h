#pragma once

#include <memory>
#include <vector>

#include "shell/Send.h"
#include "ui/PanelProxy.h"

namespace platform {
class SceneObject;
class RectTransform;
class GridLayoutGroup;
class Image;
class Button;
}  // namespace platform

namespace game {

class TipInfo;
class CEOInfo;
class TipPanelProxy;

// One tip button of the tip column.
class TipBtnView {
public:
    TipBtnView(platform::SceneObject* go, TipPanelProxy* panel);
    void Show(TipInfo* tip);
    void OnClick();

    platform::SceneObject* go = nullptr;
    TipInfo* tipInfo = nullptr;
    bool isShow = false;
    platform::Button* btnTip = nullptr;
    platform::Image* imgIcon = nullptr;
    int factoryID = 0;
    TipPanelProxy* tipPanel = nullptr;
};

// The tip column of the main screen ("LeftPanel/Tip"): a button per tip that is out.
class TipPanelProxy {
public:
    explicit TipPanelProxy(platform::SceneObject* go);
    void SetData();
    void ClearData();
    void RefreshHeight();
    // Drops buttons whose tip was taken without them (the console's `tip N`).
    void Update();

    platform::SceneObject* ItemGO = nullptr;
    platform::RectTransform* rectTr = nullptr;
    platform::GridLayoutGroup* gridLayout = nullptr;
    platform::SceneObject* tipTemplate = nullptr;
    std::vector<std::unique_ptr<TipBtnView>> viewList;
    int activeCount = -1;

private:
    void OnShowTip(Payload p);
    Bindings m_bind;
};

// One hired CEO's button of the CEO column.
class CEOPanelBtnView {
public:
    explicit CEOPanelBtnView(platform::SceneObject* go);
    void SetData(CEOInfo* info);
    void Clear();
    void OnClick();

    platform::SceneObject* ItemGO = nullptr;
    platform::Button* btnClick = nullptr;
    platform::Image* imgIcon = nullptr;
    CEOInfo* info = nullptr;
};

// The CEO column ("LeftPanel/CEO"): the fixed CEO-window button and one per hired CEO.
class CEOPanelProxy {
public:
    explicit CEOPanelProxy(platform::SceneObject* go);
    void SetData();
    void ClearData();
    void RefreshList();
    void OnBtnCEOClick();

    platform::SceneObject* ItemGO = nullptr;
    platform::RectTransform* rectTr = nullptr;
    platform::Button* btnCEO = nullptr;
    platform::SceneObject* btnTemplate = nullptr;
    std::vector<std::unique_ptr<CEOPanelBtnView>> viewList;
    int ceoCount = 0;
    platform::GridLayoutGroup* gridLayout = nullptr;

private:
    void OnCEOUpgrade(Payload) { RefreshList(); }
    Bindings m_bind;
};

}  // namespace game
