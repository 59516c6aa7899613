#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "config/ProgressionEnums.h"

namespace game {

class RefShop;

// One shop item: its row and its state.
class ShopItemInfo {
public:
    static constexpr std::string_view UNLOCK_KEY = "UnLockItemId";
    static constexpr std::string_view NEW_ITEM_KEY = "NewItemId";

    explicit ShopItemInfo(const RefShop* refShop);

    void Refresh();
    // Whether the item can be obtained now, by its unlock kind.
    bool CanUnLock() const;
    // The cash a time warp pays now: its Value in seconds of the current income.
    double TimeWarpCash() const;
    // Grants the item (callers check CanUnLock first): charges diamonds, pays the time warp or
    // starts the boost, or stores the permanent unlock; announces UnLockItemSuccess.
    void UnLock();
    UnLockItemResult TryUnLockItem();
    std::string GetDesc() const;
    std::string GetProgress() const;
    bool IsNew(bool defaultValue) const;

    const RefShop* refShop;
    ShopItemState itemState = ShopItemState::Lock;

private:
    std::string UnlockKey() const;
};

}  // namespace game
