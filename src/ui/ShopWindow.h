#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class BoostInfo;
class ShopItemInfo;

// One item card of a shop group.
class GroupItemView {
public:
    explicit GroupItemView(platform::SceneObject* go);
    virtual ~GroupItemView() = default;

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtMul = nullptr;
    platform::Button* button = nullptr;
    platform::Text* txtCost = nullptr;
    ShopItemInfo* info = nullptr;

    virtual void SetData(ShopItemInfo* item);
    virtual void Clear();
    virtual void Refresh() {}
    virtual void OnClick();
};

// A time warp: the cash of its seconds of income, paid at once.
class TimeWarpView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;
    void SetData(ShopItemInfo* item) override;
    void Refresh() override;
    void OnClick() override;
    // "1 hour of income", "30 minutes of income": what a card gives before there is income.
    static std::string IncomeTimeText(int seconds);
};

// A boost: a timed income multiplier.
class BoostView : public GroupItemView {
public:
    using GroupItemView::GroupItemView;
    BoostInfo* boostInfo = nullptr;
    void SetData(ShopItemInfo* item) override;
    void Refresh() override;
};

// One group of the shop (its title and its item cards).
class ShopGroupView {
public:
    explicit ShopGroupView(platform::SceneObject* go);
    virtual ~ShopGroupView() = default;

    platform::SceneObject* ItemGO = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::SceneObject* itemTemplate = nullptr;
    std::vector<std::unique_ptr<GroupItemView>> viewList;

    virtual void RefreshList() {}
    void SetData() {}
    void ClearData() {}
    // The group's height for its rows (the list is scrolled as one).
    float Fit();

protected:
    template <class View>
    void Fill(const std::vector<ShopItemInfo*>& list, const char* rowName);
};

class TimeWarpGroup : public ShopGroupView {
public:
    using ShopGroupView::ShopGroupView;
    void RefreshList() override;
};

class BoostGroup : public ShopGroupView {
public:
    using ShopGroupView::ShopGroupView;
    void RefreshList() override;
};

// The shop: time warps and boosts for diamonds. Closed by the currency bar's close button.
class ShopWindow : public BaseWindowWrapper<ShopWindow> {
public:
    static constexpr std::string_view WindowName = "ShopWindow";

    platform::RectTransform* groupParent = nullptr;
    std::unique_ptr<TimeWarpGroup> timeWarpGroup;
    std::unique_ptr<BoostGroup> boostGroup;
    platform::SceneObject* timeWarpGO = nullptr;
    platform::SceneObject* boostGO = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnUseItemChange(Payload) { RefreshList(); }
    void OnUnLockItem(Payload) { RefreshList(); }
    void RefreshList();
};

}  // namespace game
