#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "config/EconomyEnums.h"
#include "platform/tween/Tween.h"
#include "view/FactoryCar.h"
#include "view/FactoryElectric.h"
#include "view/FactoryTruck.h"
#include "view/FactoryUI.h"
#include "view/FloorView.h"
#include "view/WorldLayout.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class FactoryInfo;
class FloorInfo;
class RefWorld;

// The scene of one factory: its floor views, truck, conveyor, cars and the two panels.
class FactoryView {
public:
    using Callback = std::function<void()>;

    explicit FactoryView(platform::SceneObject* go);
    ~FactoryView();
    FactoryView(const FactoryView&) = delete;
    FactoryView& operator=(const FactoryView&) = delete;

    void SetData(FactoryInfo* info, bool showAnim, bool isRight, const Callback& action);
    void Show(bool anim, bool right, const Callback& action);
    void ClearData();
    void Update();
    // Views for the built floors that have none; with glide, each new one glides into place
    // (a floor just built, not one shown again).
    void CreateFloorView(bool glide = true);
    void RefreshSpeed();
    void RefreshFloor();
    void RefreshUI();
    void RefreshIncome() { FactoryCollectUI_->RefreshIncome(); }
    void RefreshCollectCoin() { FactoryCollectUI_->RefreshCoin(); }
    void RefreshUnlock() { FactoryUI_->RefreshUnlock(); }
    FloorView* GetFloorViewWithID(int floorID) const;
    FloorView* GetFloorViewWithInfo(const FloorInfo* info) const;
    void HideFloorView(int floorID);
    void HideFactoryView(bool /*anim*/, bool /*right*/) { ClearData(); }

    const std::vector<std::pair<int, FloorView*>>& floorViews() const { return floorViewDic; }
    const std::vector<FloorView*>& idleFloorViews() const { return floorViewList; }
    size_t OwnedFloorViewCount() const { return m_ownedFloors.size(); }

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    std::unique_ptr<FactoryUI> FactoryUI_;
    std::unique_ptr<FactoryCollectUI> FactoryCollectUI_;
    std::unique_ptr<FactoryTruck> FactoryTruck_;
    std::unique_ptr<FactoryElectric> FactoryElectric_;
    std::unique_ptr<FactoryCar> FactoryCar_;
    ItemState State = ItemState::None;
    const RefWorld* refWorld = nullptr;
    platform::Transform* FloorParent = nullptr;
    float offsetPosX = world_layout::kFactorySpacing;
    platform::TweenHandle moveTW;

private:
    // Floor id -> view, in creation order.
    std::vector<std::pair<int, FloorView*>> floorViewDic;
    std::vector<FloorView*> floorViewList;
    std::vector<std::unique_ptr<FloorView>> m_ownedFloors;
};

}  // namespace game
