#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "config/EconomyEnums.h"
#include "shell/SaveKey.h"
#include "shell/Send.h"
#include "shell/Singleton.h"

namespace game {

class ShopItemInfo;

// The shop items, grouped by item kind in table order.
class ShopMgr : public Singleton<ShopMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> USE_ITEM_ID;

    ShopMgr();
    ~ShopMgr() override;

    void Init();
    void InitList();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    std::vector<ShopItemInfo*> GetTypeList(ItemType itemType) const;
    ShopItemInfo* GetItemInfo(int itemId) const;
    void TryUnLockItem(int itemId);

    int UseItemId() const;
    void SetUseItemId(int id);

    // itemInfoDic: kind -> items of that kind, kinds in order of first appearance.
    const std::vector<std::pair<ItemType, std::vector<std::unique_ptr<ShopItemInfo>>>>&
    itemInfoDic() const {
        return m_itemInfoDic;
    }

private:
    void OnUnLockItem(Payload objs) { TryUnLockItem(objs[0].Get<int32_t>()); }
    void OnTaskComplete(Payload objs);

    std::vector<std::pair<ItemType, std::vector<std::unique_ptr<ShopItemInfo>>>> m_itemInfoDic;
};

}  // namespace game
