/*
 * Keeps the shop table's rows in memory with two saved flags each, and changes the flags in answer
 * to bus messages. A direct request and a completed task both end in UnLock, which is reached only
 * for items still locked. Init needs the table loaded, since it builds the items from the rows
 * present at that moment.
 */
#include "managers/ShopMgr.h"

#include <fmt/format.h>

#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

namespace {
std::string ItemKey(std::string_view prefix, int itemId) { return fmt::format("{0}{1}", prefix, itemId); }

// The int at the front of a message's arguments, or none (logged).
const int* FirstInt(const Args& objs, const char* message) {
    // The pointer form of any_cast gives null for another type instead of throwing. The result
    // points into the message's arguments, so it must not be kept after the handler returns.
    const int* id = objs.empty() ? nullptr : std::any_cast<int>(&objs.front());
    if (!id) Log::Warning(fmt::format("ShopMgr: {0} without an int id is ignored", message));
    return id;
}
}  // namespace

void ShopMgr::Init() {
    items.clear();
    for (const auto& [id, ref] : RefShop::cacheMap)
        items.push_back({ref, LocalSave::GetBool(ItemKey(SaveKeys::UnLockItemId, id), false),
                         LocalSave::GetBool(ItemKey(SaveKeys::NewItemId, id), false)});
    Send::RegisterMsg(SendType::TryUnLockItem, Listener(this, &ShopMgr::TryUnLockItem), subscriptions);
    Send::RegisterMsg(SendType::TaskComplete, Listener(this, &ShopMgr::TaskComplete), subscriptions);
}

ShopItem* ShopMgr::GetItem(int itemId) {
    for (ShopItem& item : items)
        if (item.ref.ItemId == itemId) return &item;
    return nullptr;
}

void ShopMgr::TryUnLockItem(const Args& objs) {
    const int* itemId = FirstInt(objs, "TryUnLockItem");
    if (!itemId) return;
    ShopItem* item = GetItem(*itemId);
    if (!item) {
        Log::Warning(fmt::format("ShopMgr: no shop item {0} to unlock", *itemId));
        return;
    }
    if (!item->isUnLock) UnLock(*item);
}

void ShopMgr::TaskComplete(const Args& objs) {
    const int* taskId = FirstInt(objs, "TaskComplete");
    if (!taskId) return;
    // The walk goes on after a match, because several items may wait for the same task.
    for (ShopItem& item : items)
        if (item.ref.UnLockType == UnLockType::Task && item.ref.Param == *taskId && !item.isUnLock) UnLock(item);
}

void ShopMgr::UnLock(ShopItem& item) {
    // The flag is set before the message goes out, so a listener that looks the item up finds it
    // unlocked, and a repeated request stops at the isUnLock check.
    item.isUnLock = true;
    item.isNew = true;
    LocalSave::SetBool(ItemKey(SaveKeys::UnLockItemId, item.ref.ItemId), true);
    LocalSave::SetBool(ItemKey(SaveKeys::NewItemId, item.ref.ItemId), true);
    Send::SendMsg(SendType::UnLockItemSuccess, {item.ref.ItemId});
}
