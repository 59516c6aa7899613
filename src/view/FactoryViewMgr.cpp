/*
 * Connects the economy's messages to the factory scene. Init shows the current factory and
 * subscribes; from then on each handler refreshes the part of currentFactoryView that its message
 * affects. Views are made on first need by CreateView, kept per factory id and bound again through
 * SetData when their factory returns. On an arrow press NextFactor shows the neighbour before the
 * model moves, and the FactoryChange that follows finds that factory already bound and leaves it
 * alone. The portal is a separate set of scene objects, switched by name.
 */
#include "view/FactoryViewMgr.h"

#include <fmt/format.h>

#include "config/RefMap.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/ProductInfo.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "shell/ObjectPool.h"
#include "ui/WindowMgr.h"
#include "view/CameraViewMgr.h"
#include "view/ViewUtil.h"
#include "view/WorldLayout.h"

namespace game {

FactoryViewMgr::~FactoryViewMgr() {
    // The registered callbacks carry this pointer, so they have to be withdrawn before the object
    // goes.
    if (m_inited) Subscribe(false);
}

template <auto F>
void FactoryViewMgr::Handle(SendType type, bool add) {
    // Nothing is stored for later removal: the same method and this pointer build the callback
    // again, and that is what gets unregistered.
    const auto cb = BroadcastCallBack::Make<F>(this);
    if (add)
        Send::RegisterMsg(type, cb);
    else
        Send::UnregisterMsg(type, cb);
}

// One list serves both directions, so a message added here is also removed by Clear and the
// destructor.
void FactoryViewMgr::Subscribe(bool add) {
    Handle<&FactoryViewMgr::OnHidePortal>(SendType::HidePortal, add);
    Handle<&FactoryViewMgr::OnPreFactory>(SendType::PreFactory, add);
    Handle<&FactoryViewMgr::OnShowPortal>(SendType::ShowPortal, add);
    Handle<&FactoryViewMgr::OnGoldChange>(SendType::GoldChange, add);
    Handle<&FactoryViewMgr::OnWorldChange>(SendType::WorldChange, add);
    Handle<&FactoryViewMgr::OnFloorUnlock>(SendType::FloorUnlock, add);
    Handle<&FactoryViewMgr::OnNextFactory>(SendType::NextFactory, add);
    Handle<&FactoryViewMgr::OnShowNewFloor>(SendType::ShowNewFloor, add);
    Handle<&FactoryViewMgr::OnFloorUpgrade>(SendType::FloorUpgrade, add);
    Handle<&FactoryViewMgr::OnUnlockAllView>(SendType::UnlockAllView, add);
    Handle<&FactoryViewMgr::OnDiamondChange>(SendType::DiamondChange, add);
    Handle<&FactoryViewMgr::OnFloorEarnCoin>(SendType::FloorEarnCoin, add);
    Handle<&FactoryViewMgr::OnFactoryChange>(SendType::FactoryChange, add);
    Handle<&FactoryViewMgr::OnSpeedBoostOpen>(SendType::SpeedBoostOpen, add);
    Handle<&FactoryViewMgr::OnRefreshFloorView>(SendType::RefreshFloorView, add);
    Handle<&FactoryViewMgr::OnFactoryCoinChange>(SendType::FactoryCoinChange, add);
    Handle<&FactoryViewMgr::OnProductInfoChange>(SendType::ProductInfoChange, add);
    Handle<&FactoryViewMgr::OnUnlockFloorSuccess>(SendType::UnlockFloorSuccess, add);
    Handle<&FactoryViewMgr::OnProductMoveComplete>(SendType::ProductMoveComplete, add);
    Handle<&FactoryViewMgr::OnFloorPrestigeUpgrade>(SendType::FloorPrestigeUpgrade, add);
    Handle<&FactoryViewMgr::OnCheckUnlockTimeChange>(SendType::CheckUnlockTimeChange, add);
    Handle<&FactoryViewMgr::OnNotationChange>(SendType::NotationChange, add);
}

void FactoryViewMgr::Init() {
    view::RegisterViewComponents();
    InitFactory();
    // A second Init without a Clear must not register the handlers twice, or each message would be
    // handled twice.
    if (!m_inited) Subscribe(true);
    m_inited = true;
}

void FactoryViewMgr::Clear() {
    // Stops the messages but keeps the views, currentFactoryView and lastFactoryInfo, so a later
    // Init does not rebuild the factory already bound.
    if (m_inited) Subscribe(false);
    m_inited = false;
}

void FactoryViewMgr::Update() {
    if (currentFactoryView) currentFactoryView->Update();
}

void FactoryViewMgr::InitFactory() {
    FactoryMgr& mgr = FactoryMgr::Instance();
    FactoryInfo* info = mgr.GetFactoryInfoFromID(mgr.CurFactoryID());
    if (!info) return;
    // CreateView returns null when this factory is already bound. The current view is then kept,
    // which makes a repeated FactoryChange harmless to it.
    if (FactoryView* v = CreateView(info, mgr.CurFactoryID(), false, true, {}))
        currentFactoryView = v;
}

FactoryView* FactoryViewMgr::GetView(int factoryID) const {
    for (const auto& [id, v] : factoryViewDic)
        if (id == factoryID) return v.get();
    return nullptr;
}

FactoryView* FactoryViewMgr::CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim,
                                        bool isRight, const FactoryView::Callback& action) {
    // Binding the same factory twice in a row is refused. After an arrow switch this stops
    // InitFactory from running SetData again on the view just shown.
    if (factoryInfo == lastFactoryInfo) return nullptr;
    lastFactoryInfo = factoryInfo;
    const RefMap* map = FactoryMgr::Instance().GetMapFromID(factoryID);
    FactoryView* view = factoryInfo ? GetView(factoryInfo->FactoryID) : nullptr;
    if (!view && factoryInfo) {
        // The template's name comes from the map of this factory id, with a fixed fallback when
        // there is no map.
        const std::string name = map ? map->MapName : std::string("Factory_1_1");
        platform::SceneObject* go = ObjectPool::Instance().GetGO("Factory", name, nullptr, false);
        if (!go) {
            platform::Log::Error("Factory template missing: " + name);
            return nullptr;
        }
        // The vector may reallocate as it grows, but that moves the unique_ptrs and not the views,
        // so currentFactoryView stays valid.
        factoryViewDic.emplace_back(factoryInfo->FactoryID, std::make_unique<FactoryView>(go));
        view = factoryViewDic.back().second.get();
    }
    // Reached with null when factoryInfo itself is null, as no view is looked up or made for it.
    if (!view) return nullptr;
    view->SetData(factoryInfo, isShowAnim, isRight, action);
    return view;
}

// The arrow was pressed and the model is about to move: slide the factory it moves to in.
void FactoryViewMgr::NextFactor(bool isNext) {
    // A press that comes in while a switch is running is dropped.
    if (inChange) return;
    const FactoryMgr& mgr = FactoryMgr::Instance();
    const int id = mgr.GetNextFactoryID(isNext);
    // An id of 0 means there is no neighbour on that side; the method then returns before the
    // current view is touched.
    FactoryInfo* info = id != 0 ? mgr.GetFactoryInfoFromID(id) : nullptr;
    if (!info) return;
    inChange = true;
    // The old view is cleared first, which hides it and idles its floors, so two factories are not
    // on show together.
    if (currentFactoryView) currentFactoryView->ClearData();
    FactoryView* view =
        CreateView(info, info->FactoryID, true, isNext, [this] { inChange = false; });
    inChange = false;  // the switch ends here, whatever CreateView did
    if (view) currentFactoryView = view;
}

void FactoryViewMgr::SetPortal(std::string_view nameKey) {
    // An empty key creates nothing and, as stored keys are not empty, matches nothing in the loop
    // below: SetPortal({}) hides all portals.
    if (!nameKey.empty() && portalDic.find(nameKey) == portalDic.end()) {
        platform::SceneObject* go = ObjectPool::Instance().GetGO("Portal", nameKey, nullptr, false);
        if (go) {
            platform::Transform* t = go->transform();
            glm::vec3 p = t->localPosition();
            // The shift is applied once, when the portal is created: with factory 3 current, it
            // moves three portal shifts along x. Later calls reuse the stored transform, so shifts
            // do not add up.
            p.x = t->position().x + world_layout::kPortalShift *
                                         static_cast<float>(FactoryMgr::Instance().CurFactoryID());
            t->SetLocalPosition(p);
            portalDic.emplace(std::string(nameKey), t);
        }
    }
    for (auto& [key, t] : portalDic) view::SetActive(t, key == nameKey);
}

void FactoryViewMgr::ShowPortal() {
    const FactoryMgr& mgr = FactoryMgr::Instance();
    // Set before the message and the window call, so that a HidePortal arriving during them is not
    // ignored.
    portalShown = true;
    CameraViewMgr::Instance().ShowCamera(false);
    // A portal id of 2 gives the key "Portal_2", which is also the template's name in the pool.
    SetPortal(fmt::format("Portal_{0}", mgr.GetPortalID()));
    Send::SendMsg(SendType::FactoryChange);
    WindowMgr::Instance().OpenWindow("NewWorldWindow");
}

void FactoryViewMgr::HidePortal() {
    // Without this check a stray HidePortal message would turn the camera on and send another
    // FactoryChange.
    if (!portalShown) return;
    portalShown = false;
    SetPortal({});
    CameraViewMgr::Instance().ShowCamera(true);
    Send::SendMsg(SendType::FactoryChange);
    WindowMgr::Instance().CloseWindow("NewWorldWindow");
}

void FactoryViewMgr::OnWorldChange(Payload) {
    // Hides the portal objects but leaves portalShown alone, so a later HidePortal still restores
    // the camera and closes the window.
    SetPortal({});
    // Views of the old world are cleared before InitFactory, which does not hide the previous view
    // itself.
    for (auto& [id, v] : factoryViewDic) v->ClearData();
    InitFactory();
}

void FactoryViewMgr::OnFloorUnlock(Payload) {
    // Uses the default glide, so the floor just built slides into place while those already shown
    // stay put.
    if (currentFactoryView) currentFactoryView->CreateFloorView();
}

void FactoryViewMgr::OnShowNewFloor(Payload) {
    // The floor's interstitial is the model's (FloorInfo::UpgradeSuccess).
    WindowMgr::Instance().CloseWindow("NewFloorWindow");
}

void FactoryViewMgr::OnFloorUpgrade(Payload) {
    if (currentFactoryView) currentFactoryView->RefreshFloor();
}

void FactoryViewMgr::OnUnlockAllView(Payload) {
    if (!currentFactoryView) return;
    // Views come first, so that the refresh also reaches the floors that just received one.
    currentFactoryView->CreateFloorView();
    currentFactoryView->RefreshFloor();
}

void FactoryViewMgr::OnFloorEarnCoin(Payload objs) {
    if (!currentFactoryView) return;
    // The payload must hold the floor id as int32_t and then the amount as double. A floor without
    // a view in the current factory is skipped.
    if (FloorView* v = currentFactoryView->GetFloorViewWithID(objs[0].Get<int32_t>()))
        v->ShowEarn(objs[1].Get<double>());
}

void FactoryViewMgr::OnSpeedBoostOpen(Payload) {
    if (!currentFactoryView) return;
    currentFactoryView->RefreshSpeed();
    // The boost changes the income per second as well as the animation speed; the coin pool itself
    // is unaffected.
    currentFactoryView->RefreshIncome();
}

void FactoryViewMgr::OnNotationChange(Payload) {
    if (!currentFactoryView) return;
    currentFactoryView->RefreshUI();
    // RefreshUI covers the build panel and the floors but not the collect panel, so its two
    // numbers are redrawn separately.
    currentFactoryView->RefreshCollectCoin();
    currentFactoryView->RefreshIncome();
}

void FactoryViewMgr::OnFactoryCoinChange(Payload) {
    if (currentFactoryView) currentFactoryView->RefreshCollectCoin();
}

void FactoryViewMgr::OnProductInfoChange(Payload objs) {
    if (!currentFactoryView) return;
    if (FloorView* v = currentFactoryView->GetFloorViewWithID(objs[0].Get<int32_t>()))
        v->RefreshProductView();
}

void FactoryViewMgr::OnProductMoveComplete(Payload objs) {
    // The sender must pass floor id, product key and ProductInfo pointer in this order;
    // MoveComplete leaves the key unused.
    MoveComplete(objs[0].Get<int32_t>(), objs[1].Get<std::string_view>(),
                 objs[2].Get<ProductInfo*>());
}

void FactoryViewMgr::MoveComplete(int FloorID, std::string_view, ProductInfo* productInfo) {
    if (!currentFactoryView) {
        platform::Log::Error("current Factory View is null!");
        return;
    }
    if (FloorView* v = currentFactoryView->GetFloorViewWithID(FloorID))
        v->ProductComplete(productInfo);
}

void FactoryViewMgr::OnFloorPrestigeUpgrade(Payload) {
    if (currentFactoryView) currentFactoryView->RefreshFloor();
}

void FactoryViewMgr::OnCheckUnlockTimeChange(Payload) {
    // Redraws the permit and timer group alone. Switching between that group and the price group
    // is left to RefreshUI.
    if (currentFactoryView) currentFactoryView->RefreshUnlock();
}

void FactoryViewMgr::RefreshUI() {
    if (currentFactoryView) currentFactoryView->RefreshUI();
}

}  // namespace game
