/*
 * Declares the singleton that sits between the message system and the factory scene. Small
 * handlers forward to public methods that can also be called directly, while those that need the
 * payload are defined in the source file. A view is owned by factoryViewDic, and current and
 * GetView lend out plain pointers to it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/Send.h"
#include "shell/Singleton.h"
#include "view/FactoryView.h"

namespace platform {
class Transform;
}

namespace game {

class FactoryInfo;
class ProductInfo;

// Owns the factory views: shows the current factory, slides its neighbours in when the arrows
// move the model, shows the portal while the model is in it, and turns the economy's messages
// into refreshes of the view on screen. It writes no model state.
class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    // In scene units; the build panel uses the same step as 350 of its own units.
    static constexpr float FLOOR_HEIGHT = 3.5f;

    ~FactoryViewMgr() override;

    void Init();
    void Clear();
    void Update();
    void InitFactory();
    FactoryView* CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim, bool isRight,
                            const FactoryView::Callback& action);
    void NextFactor(bool isNext);
    void SetPortal(std::string_view nameKey);
    void ShowPortal();
    void HidePortal();
    void MoveComplete(int FloorID, std::string_view ProductSID, ProductInfo* productInfo);
    void RefreshUI();

    FactoryView* current() const { return currentFactoryView; }
    const std::vector<std::pair<int, std::unique_ptr<FactoryView>>>& views() const {
        return factoryViewDic;
    }
    FactoryView* GetView(int factoryID) const;

    // Portals made so far, by template name. The transparent comparator allows a lookup by
    // string_view without building a string.
    std::map<std::string, platform::Transform*, std::less<>> portalDic;
    // Points into factoryViewDic and is null until a view has been created.
    FactoryView* currentFactoryView = nullptr;
    // The factory last given to CreateView, used there to refuse a repeat.
    FactoryInfo* lastFactoryInfo = nullptr;
    // True while NextFactor is switching; it blocks a nested switch.
    bool inChange = false;
    bool portalShown = false;

private:
    void OnHidePortal(Payload) { HidePortal(); }
    void OnPreFactory(Payload) { NextFactor(false); }
    void OnShowPortal(Payload) { ShowPortal(); }
    void OnGoldChange(Payload) { RefreshUI(); }
    void OnWorldChange(Payload);
    void OnFloorUnlock(Payload);
    void OnNextFactory(Payload) { NextFactor(true); }
    void OnShowNewFloor(Payload);
    void OnFloorUpgrade(Payload);
    void OnUnlockAllView(Payload);
    void OnDiamondChange(Payload) { RefreshUI(); }
    void OnFloorEarnCoin(Payload objs);
    // After an arrow switch this finds the factory already bound and changes nothing.
    void OnFactoryChange(Payload) { InitFactory(); }
    void OnSpeedBoostOpen(Payload);
    void OnRefreshFloorView(Payload) { RefreshUI(); }
    void OnNotationChange(Payload);
    void OnFactoryCoinChange(Payload);
    void OnProductInfoChange(Payload objs);
    void OnUnlockFloorSuccess(Payload) {}
    void OnProductMoveComplete(Payload objs);
    void OnFloorPrestigeUpgrade(Payload);
    void OnCheckUnlockTimeChange(Payload);
    template <auto F>
    void Handle(SendType type, bool add);
    void Subscribe(bool add);

    // Factory id and view, kept for reuse after the factory leaves the screen.
    std::vector<std::pair<int, std::unique_ptr<FactoryView>>> factoryViewDic;
    bool m_inited = false;
};

}  // namespace game
