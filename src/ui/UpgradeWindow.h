/*
 * Declares the three levels of the research window. The window owns two tab proxies, each proxy
 * points to a recycling list, and the row objects of that list carry `UpgradeView` components.
 * Widgets and research entries are held as plain pointers that nothing here deletes; only the
 * proxies are owned, through `unique_ptr`.
 */
#pragma once

#include <string_view>
#include <vector>

#include "config/EconomyEnums.h"
#include "platform/scene/Component.h"
#include "shell/CoDelegator.h"
#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
// Declaring these names is enough, as the types appear here only behind pointers.
class Image;
class RecyclingList;
class ScrollRect;
class Text;
}  // namespace platform

namespace game {

class UpgradeInfo;

// One research row of a tab (a component on each recycled row object).
class UpgradeView : public platform::Component {
public:
    // Null until the first `Init`, which uses it as the mark that the row is already set up.
    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::Image* imgOver = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtLv = nullptr;
    platform::Text* txtName = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Image* imgFill = nullptr;
    platform::Text* txtFill = nullptr;
    platform::Button* btnUpgrade = nullptr;
    platform::SceneObject* trBtnUnactive = nullptr;
    platform::Text* txtCost = nullptr;
    platform::Image* imgLock = nullptr;
    // Null when the row was given an ID outside the list; `Refresh` and both click handlers then
    // return at once.
    UpgradeInfo* upgradeInfo = nullptr;
    bool canUpgrade = false;
    bool isMax = false;
    // `Index` of the entry whose name, icon and description the row carries now.
    int curUpgradeID = 0;
    platform::Button* btnFree = nullptr;
    platform::Text* txtFreeCount = nullptr;

    void Init(platform::SceneObject* itemGO);
    void SetData(platform::SceneObject* itemGO, UpgradeInfo* info);
    void Refresh();
    void ClearData();
    void OnUpgradeClick();
    void OnFreeClick();
};

// One tab of the research window: its content, its tab button and its recycling list.
class UpgradePanelProxy {
public:
    UpgradePanelProxy(platform::SceneObject* itemGO, UpgradeType type, platform::Button* title);

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::SceneObject* rowTemplate = nullptr;
    // The default is replaced by the constructor's argument and tells the proxy which entries to
    // fetch and when to show itself.
    UpgradeType upgradeType = UpgradeType::Common;
    platform::Button* btnTitle = nullptr;
    platform::SceneObject* tabSelected = nullptr;  // on the tab button: shown tab's underline
    platform::SceneObject* tabFaded = nullptr;     // and the other tab's fading cover
    platform::RecyclingList* circularScroll = nullptr;
    platform::ScrollRect* SR = nullptr;
    // The length of this list supplies the number in the next new row's name.
    std::vector<UpgradeView*> viewList;
    // Fetched anew by each `SetData`, so it can be out of date between openings.
    std::vector<UpgradeInfo*> infoList;

    void Show(UpgradeType currentType);
    void SetData();
    void ClearData();
    void ScrollCallBack(platform::SceneObject& cell, int ID);
    void OnTitleClick();
    void RefreshList();

private:
    // 0 means that no listener is attached to the tab button.
    int m_titleListener = 0;
    // Kept so that a new `SetData` can stop the scroll begun by the one before.
    SequenceHandle m_scrollTop;
};

// The research window: common research (cash) and epic research (diamonds) in two tabs.
class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
public:
    static constexpr std::string_view WindowName = "UpgradeWindow";

    platform::Button* btnClose = nullptr;
    // Both proxies are null until `InitCtrl` makes them, which `OnClose` allows for.
    std::unique_ptr<UpgradePanelProxy> common;
    std::unique_ptr<UpgradePanelProxy> epic;
    // Kept between openings.
    UpgradeType upgradeType = UpgradeType::Common;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void GoldChange(Payload);
    void DiamondChange(Payload);
    void UpgradeRefresh(Payload);
    void OnCloseClick();
    void ChangeUpgradeType(UpgradeType type);

private:
    std::unique_ptr<UpgradePanelProxy> InitProxy(Node<platform::SceneObject> itemNode,
                                                 Node<platform::Button> btnNode, UpgradeType type);
    // Holds the close button's click binding from `InitMsg` until `ClearMsg`.
    Bindings m_binds;
};

}  // namespace game
