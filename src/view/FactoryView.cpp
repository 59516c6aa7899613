/*
 * Builds and runs the scene of one factory. SetData binds it to a FactoryInfo, makes views for the
 * built floors, hands the data to the truck, panels and car, and places the whole at its spot in
 * the world. Floor views are pooled: m_ownedFloors owns each one, while floorViewDic holds those
 * on show and floorViewList the idle ones as plain pointers. ClearData and HideFloorView move
 * views to the idle list, and CreateFloorView takes them back for floors of the same type.
 */
#include "view/FactoryView.h"

#include <algorithm>
#include <string>

#include "config/RefFloor.h"
#include "config/RefWorld.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "shell/EnumNames.h"
#include "shell/ObjectPool.h"
#include "view/FactoryViewMgr.h"
#include "view/ViewUtil.h"
#include "view/ViewNodes.h"

namespace game {

// The object must not be null, since its transform is read at once.
FactoryView::FactoryView(platform::SceneObject* go) : ItemGO(go), Trans(go->transform()) {
    offsetPosX = world_layout::kFactorySpacing;
    FloorParent = Need(Trans, nodes::factory_view::Floors);
    // Without a floors node the floor views hang directly under the factory's root.
    if (!FloorParent) FloorParent = Trans;
    FactoryElectric_ =
        std::make_unique<FactoryElectric>(Need(Trans, nodes::factory_view::Battery));
    FactoryTruck_ = std::make_unique<FactoryTruck>(Need(Trans, nodes::factory_view::Truck));
    FactoryCar_ = std::make_unique<FactoryCar>(Need(Trans, nodes::factory_view::Line));
    FactoryUI_ = std::make_unique<FactoryUI>(Need(Trans, nodes::factory_view::BuildPanel));
    FactoryCollectUI_ = std::make_unique<FactoryCollectUI>(Need(Trans, nodes::factory_view::CollectPanel));
}

FactoryView::~FactoryView() = default;

void FactoryView::SetData(FactoryInfo* info, bool showAnim, bool isRight, const Callback& action) {
    factoryInfo = info;
    State = ItemState::InUse;
    // factoryInfo has to be set by now: CreateFloorView walks its floors, and both panels read it
    // through this view. No glide, as these floors were built earlier.
    CreateFloorView(false);
    FactoryTruck_->SetData(FactoryElectric_.get());
    FactoryUI_->SetData(this);
    FactoryCollectUI_->SetData(this);
    FactoryCar_->SetData();
    Show(showAnim, isRight, action);
    ItemGO->SetActive(true);
}

void FactoryView::Show(bool anim, bool right, const Callback& action) {
    FactoryMgr& mgr = FactoryMgr::Instance();
    // During an animated switch the model has not moved yet, so the target is the neighbour's id,
    // not the current one.
    const int id = anim ? mgr.GetNextFactoryID(right) : mgr.CurFactoryID();
    const int start = mgr.refWorld() ? mgr.refWorld()->StartFactory : 1;
    // Factories stand in a row along x, counted from the world's first: with a start of 11,
    // factory 13 stands two spacings from the origin.
    Trans->SetPosition(glm::vec3(offsetPosX * static_cast<float>(id - start), 0.f, 0.f));
    // The callback runs at once, before Show returns, and is skipped when the call is not
    // animated.
    if (anim && action) action();
}

void FactoryView::ClearData() {
    ItemGO->SetActive(false);
    moveTW.Kill();
    State = ItemState::None;
    FactoryCar_->ClearMsg();
    FactoryElectric_->ClearData();
    FactoryTruck_->ClearData();
    FactoryUI_->ClearData();
    FactoryCollectUI_->ClearData();
    // Shown views join the idle list, with a check that none enters twice; a duplicate could later
    // be handed to two floors.
    for (auto& [id, view] : floorViewDic)
        if (std::find(floorViewList.begin(), floorViewList.end(), view) == floorViewList.end())
            floorViewList.push_back(view);
    floorViewDic.clear();
    for (FloorView* view : floorViewList) view->ClearData();
}

void FactoryView::Update() {
    for (auto& [id, view] : floorViewDic)
        if (view->State == ItemState::InUse) view->Update();
    // Truck, battery and car stand still until the manager counts at least one unlocked floor.
    if (FactoryMgr::Instance().GetUnlockFloorCount() > 0) {
        FactoryTruck_->Update();
        FactoryElectric_->Update();
        FactoryCar_->Update();
    }
}

void FactoryView::CreateFloorView(bool glide) {
    if (!factoryInfo) return;
    for (const auto& [floorID, floor] : factoryInfo->FloorDic()) {
        if (floor->State != FloorState::Unlock) continue;
        const int id = floor->refFloor() ? floor->refFloor()->FloorID : floorID;
        // Floors that already have a view are skipped, so this can be called after each unlock and
        // adds just the missing ones.
        if (GetFloorViewWithID(id)) continue;
        FloorView* view = nullptr;
        for (auto it = floorViewList.begin(); it != floorViewList.end(); ++it) {
            // An idle view fits if it has no floor bound and was made for the same factoryType,
            // because the template is chosen by that type.
            if (!(*it)->floorInfo && (*it)->AnimalType == floor->factoryType) {
                view = *it;
                // erase invalidates the iterator, so the loop must stop right after it.
                floorViewList.erase(it);
                break;
            }
        }
        if (!view) {
            const std::string name = "Floor_" + EnumName(floor->factoryType);
            platform::SceneObject* go =
                ObjectPool::Instance().GetGO("Floor", name, FloorParent, false);
            // Nothing is recorded on failure, so the next call tries this floor again.
            if (!go) continue;
            m_ownedFloors.push_back(
                std::make_unique<FloorView>(go, floor->factoryType, factoryInfo->FactoryID));
            view = m_ownedFloors.back().get();
        }
        floorViewDic.emplace_back(id, view);
        view->SetData(floor.get(), FactoryViewMgr::FLOOR_HEIGHT);
        if (glide) view->GlideIn();
    }
}

void FactoryView::RefreshSpeed() {
    for (auto& [id, view] : floorViewDic) view->RefreshAnimSpeed();
}

void FactoryView::RefreshFloor() {
    FactoryUI_->RefreshUI();
    if (factoryInfo)
        for (const auto& [floorID, floor] : factoryInfo->FloorDic())
            if (floor->State == FloorState::Unlock)
                if (FloorView* view = GetFloorViewWithInfo(floor.get())) view->Refresh();
    FactoryCollectUI_->RefreshIncome();
}

void FactoryView::RefreshUI() {
    FactoryUI_->RefreshUI();
    for (auto& [id, view] : floorViewDic) view->RefreshUI();
}

FloorView* FactoryView::GetFloorViewWithID(int floorID) const {
    for (const auto& [id, view] : floorViewDic)
        if (id == floorID) return view;
    return nullptr;
}

FloorView* FactoryView::GetFloorViewWithInfo(const FloorInfo* info) const {
    // The lookup needs the id from refFloor, so a floor without one yields null.
    if (!info || !info->refFloor()) return nullptr;
    return GetFloorViewWithID(info->refFloor()->FloorID);
}

void FactoryView::HideFloorView(int floorID) {
    auto it = std::find_if(floorViewDic.begin(), floorViewDic.end(),
                           [floorID](const auto& e) { return e.first == floorID; });
    if (it == floorViewDic.end()) return;
    it->second->ClearData();
    // The pointer is saved to the idle list before erase destroys the entry that holds it.
    floorViewList.push_back(it->second);
    floorViewDic.erase(it);
}

}  // namespace game
