#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "config/ProgressionEnums.h"
#include "shell/SaveKey.h"

namespace game {

class RefShop;

// One shop item: its row and its state.
class ShopItemInfo {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each shop item's unlocked and new flags, by its ItemId.
    static const SaveKey<int> UNLOCK_KEY;
    static const SaveKey<int> NEW_ITEM_KEY;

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
