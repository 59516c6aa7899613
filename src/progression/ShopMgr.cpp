/*
 * Owns the shop items, built from the table, and remembers in the save which one is in use.
 * Unlocking is driven by messages: a TryUnLockItem request is checked and then granted, and a
 * TaskComplete message grants the items waiting for that task. InitList builds the objects that
 * the message handlers search, so Init runs it before InitMsg.
 */
#include "progression/ShopMgr.h"

#include <algorithm>
#include <iterator>

#include "config/Records.h"
#include "config/RefShop.h"
#include "platform/core/Log.h"
#include "progression/ShopItemInfo.h"
#include "shell/LocalSave.h"

namespace game {

SaveKeyGroup& ShopMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> ShopMgr::USE_ITEM_ID{Keys(), "UseItemID", [] {
                                         std::vector<int32_t> items = {0};  // none
                                         for (const RefShop* item : Records<RefShop>())
                                             items.push_back(item->ItemId);
                                         return SaveRule::Members(std::move(items));
                                     }};

// Defined here because destroying the owned items needs the full ShopItemInfo type, which the
// header only declares.
ShopMgr::ShopMgr() = default;
ShopMgr::~ShopMgr() = default;

void ShopMgr::Init() {
    InitList();
    InitMsg();
}

void ShopMgr::InitList() {
    m_itemInfoDic.clear();
    for (const RefShop* r : Records<RefShop>()) {
        auto it = std::find_if(m_itemInfoDic.begin(), m_itemInfoDic.end(),
                               [r](const auto& entry) { return entry.first == r->ItemType; });
        if (it == m_itemInfoDic.end()) {
            // A new kind goes to the end, which keeps table order: rows of kinds A, B, A give A
            // with two items, then B with one.
            m_itemInfoDic.emplace_back(r->ItemType, std::vector<std::unique_ptr<ShopItemInfo>>{});
            // Adding an entry may move the vector's storage, so the iterator is taken again.
            it = std::prev(m_itemInfoDic.end());
        }
        it->second.push_back(std::make_unique<ShopItemInfo>(r));
    }
}

void ShopMgr::InitMsg() {
    Send::RegisterMsg(SendType::TryUnLockItem,
                      BroadcastCallBack::Make<&ShopMgr::OnUnLockItem>(this));
    Send::RegisterMsg(SendType::TaskComplete,
                      BroadcastCallBack::Make<&ShopMgr::OnTaskComplete>(this));
}

void ShopMgr::ClearMsg() {
    // The callbacks are made from the same methods and object as in InitMsg, so that they name the
    // same registrations.
    Send::UnregisterMsg(SendType::TryUnLockItem,
                        BroadcastCallBack::Make<&ShopMgr::OnUnLockItem>(this));
    Send::UnregisterMsg(SendType::TaskComplete,
                        BroadcastCallBack::Make<&ShopMgr::OnTaskComplete>(this));
}

std::vector<ShopItemInfo*> ShopMgr::GetTypeList(ItemType itemType) const {
    // The pointers stay owned by m_itemInfoDic and dangle once InitList runs again. An absent kind
    // gives an empty list.
    std::vector<ShopItemInfo*> list;
    for (const auto& [type, items] : m_itemInfoDic) {
        if (type != itemType) continue;
        for (const auto& item : items) list.push_back(item.get());
    }
    return list;
}

ShopItemInfo* ShopMgr::GetItemInfo(int itemId) const {
    // The row gives the kind, so only that group has to be searched.
    const RefShop* ref = RefShop::GetRef(itemId);
    if (!ref) return nullptr;
    for (ShopItemInfo* info : GetTypeList(ref->ItemType))
        if (info->refShop->ItemId == itemId) return info;
    return nullptr;
}

void ShopMgr::TryUnLockItem(int itemId) {
    ShopItemInfo* info = GetItemInfo(itemId);
    if (!info) {
        platform::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    if (info->CanUnLock())
        info->UnLock();
    else
        platform::Log::Error("Condition is Fail:" + std::to_string(itemId));
}

int ShopMgr::UseItemId() const {
    return LocalSave::GetInt(USE_ITEM_ID.Name(), 0);
}

void ShopMgr::SetUseItemId(int id) {
    // Stores the choice without touching the items; their itemState follows at their next Refresh.
    LocalSave::SetInt(USE_ITEM_ID.Name(), id);
    Send::SendMsg(SendType::UseItemChange, {int32_t{id}});
}

void ShopMgr::OnTaskComplete(Payload objs) {
    const int taskId = objs[0].Get<int32_t>();
    // CanUnLock is not asked here, as the finished task is itself the condition. One task may
    // release several items.
    for (const auto& [type, items] : m_itemInfoDic)
        for (const auto& item : items)
            if (item->refShop->UnLockType == UnLockType::Task && item->refShop->Param == taskId)
                item->UnLock();
}

}  // namespace game
