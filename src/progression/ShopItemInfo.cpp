/*
 * Decides whether a shop item can be obtained, grants it and builds its description and progress
 * texts. A request goes from TryUnLockItem through a message to ShopMgr, which calls UnLock.
 * Lasting items store a flag that Refresh turns into itemState, while boosts and time warps pay
 * out without storing one. Items tied to a task take their answer from the task list in TaskMgr.
 */
#include "progression/ShopItemInfo.h"

#include "config/Records.h"
#include "config/RefShop.h"
#include "config/RefTask.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "progression/FormatText.h"
#include "progression/ShopMgr.h"
#include "progression/TaskInfo.h"
#include "progression/TaskMgr.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"
#include "shell/ToolMgr.h"
#include "shell/UiBridge.h"

namespace game {
namespace {
void LogUndefined(UnLockType type) {
    platform::Log::Error("not define type:" + EnumName(type));
}

// The task that releases a Task item; logs when there is none.
TaskInfo* FindTask(int taskId) {
    TaskInfo* task = TaskMgr::Instance().GetTaskInfo(taskId);
    if (!task) platform::Log::Error("taskinfo is null:" + std::to_string(taskId));
    return task;
}

// The current amount is green when the condition is met and red when it is not: false, 3 and 5
// give a red 3 followed by /5.
std::string ProgressText(bool ok, std::string_view current, int target) {
    return FormatText(ok ? "<color=#00FF00>{0}</color>/{1}" : "<color=#FF0000>{0}</color>/{1}",
                      current, target);
}
std::vector<std::tuple<int>> EachItem() {
    return EachRecord(&RefShop::ItemId);
}
}  // namespace

SaveKeyGroup& ShopItemInfo::Keys() {
    // Built on the first call, so the key constants below can use the group during static
    // initialization.
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<int> ShopItemInfo::UNLOCK_KEY{Keys(), "UnLockItemId{}", SaveRule::Bool(), EachItem};
const SaveKey<int> ShopItemInfo::NEW_ITEM_KEY{Keys(), "NewItemId{}", SaveRule::Bool(), EachItem};

ShopItemInfo::ShopItemInfo(const RefShop* ref) : refShop(ref) {
    Refresh();
}

std::string ShopItemInfo::UnlockKey() const {
    return UNLOCK_KEY.Name(refShop->ItemId);
}

void ShopItemInfo::Refresh() {
    itemState =
        LocalSave::GetBool(UnlockKey(), false) ? ShopItemState::CanUse : ShopItemState::Lock;
    // Checked last, so the item in use shows InUse whatever its flag says. The id comes from the
    // save and not from ShopMgr's list, so this works while that list is still being built.
    if (ShopMgr::Instance().UseItemId() == refShop->ItemId) itemState = ShopItemState::InUse;
}

bool ShopItemInfo::IsNew(bool defaultValue) const {
    return LocalSave::GetBool(NEW_ITEM_KEY.Name(refShop->ItemId), defaultValue);
}

double ShopItemInfo::TimeWarpCash() const {
    // The income is read at the moment of the call: 50 a second and a Value of 3600 give 180000.
    return FactoryMgr::Instance().FactoriesPerSecondIncome * refShop->Value;
}

bool ShopItemInfo::CanUnLock() const {
    switch (refShop->UnLockType) {
        case UnLockType::None:
            return true;
        case UnLockType::Gold:
            // Gold is a threshold to reach, since UnLock takes none; a balance equal to Param is
            // enough.
            return refShop->Param <= CurrencyMgr::Instance().Gold();
        case UnLockType::Diamond:
            return refShop->Param <= CurrencyMgr::Instance().Diamond();
        case UnLockType::Task: {
            const TaskInfo* task = FindTask(refShop->Param);
            // The task's state decides, not its counter, and a missing task keeps the item locked.
            return task && task->taskState == TaskState::Complete;
        }
        default:
            LogUndefined(refShop->UnLockType);
            return false;
    }
}

void ShopItemInfo::UnLock() {
    if (refShop->UnLockType == UnLockType::Diamond)
        CurrencyMgr::Instance().MinusDiamond(refShop->Param);
    switch (refShop->ItemType) {
        case ItemType::Boost:
            BoostMgr::Instance().AddBoost(refShop->Value, true, true);
            UiBridge::ShowTip(FormatText("Get {0} Boost!", refShop->Desc));
            break;
        case ItemType::TimeWarp: {
            // Computed once, so the tip shows the same sum that was paid.
            const double cash = TimeWarpCash();
            CurrencyMgr::Instance().AddCoin(cash);
            UiBridge::ShowTip(
                FormatText("Get {0} Cash!", ToolMgr::Instance().ACNum(cash, false, 3)));
            break;
        }
        default:
            LocalSave::SetBool(UnlockKey(), true);
            // Reloads itemState from the flag just written, so the message below carries the new
            // state.
            Refresh();
            break;
    }
    Send::SendMsg(SendType::UnLockItemSuccess, {itemState});
}

UnLockItemResult ShopItemInfo::TryUnLockItem() {
    // Granting a boost or a time warp leaves the state alone, so such an item can be requested
    // again.
    if (itemState != ShopItemState::Lock) return UnLockItemResult::Unlocked;
    if (!CanUnLock()) return UnLockItemResult::Fail;
    // ShopMgr listens for this message, checks CanUnLock again and does the granting. Success
    // therefore means that the request was sent.
    Send::SendMsg(SendType::TryUnLockItem, {int32_t{refShop->ItemId}});
    return UnLockItemResult::Success;
}

std::string ShopItemInfo::GetDesc() const {
    switch (refShop->UnLockType) {
        case UnLockType::None:
            return refShop->Desc;
        case UnLockType::Gold:
            return FormatText(refShop->Desc, refShop->Param);
        case UnLockType::Task: {
            const RefTask* task = RefTask::GetRef(refShop->Param);
            // Without a table row the text is returned with its placeholder unfilled.
            return task ? FormatText(refShop->Desc, task->Condition) : refShop->Desc;
        }
        case UnLockType::Diamond:
            return "";
        default:
            LogUndefined(refShop->UnLockType);
            return "";
    }
}

std::string ShopItemInfo::GetProgress() const {
    switch (refShop->UnLockType) {
        case UnLockType::Gold:
            return ProgressText(CanUnLock(), DefaultNumberText(CurrencyMgr::Instance().Gold()),
                                refShop->Param);
        case UnLockType::Task: {
            const TaskInfo* task = FindTask(refShop->Param);
            if (!task) return "";
            // The colour follows the task's state through CanUnLock, so a completed task stays
            // green even if its counter is lower later.
            return ProgressText(CanUnLock(), std::to_string(task->CurValue()),
                                task->refTask->Condition);
        }
        case UnLockType::None:
            return "";
        default:
            LogUndefined(refShop->UnLockType);
            return "";
    }
}

}  // namespace game
