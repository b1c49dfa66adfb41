#pragma once
// The framework's shop: one item per row of the "shop" table, unlocked by a
// shop view's request or by the task it waits for. The game opens no shop,
// so nothing here changes during play.

#include <vector>

#include "core/Send.h"
#include "refdata/RefShop.h"

struct ShopItem {
    RefShop ref;
    bool isUnLock = false;  // "UnLockItemId" + id
    bool isNew = false;     // "NewItemId" + id: unlocked and not seen yet
};

class ShopMgr : public Singleton<ShopMgr> {
public:
    std::vector<ShopItem> items;  // in item id order

    // Builds the items from the table and the store, then listens for
    // TryUnLockItem and TaskComplete.
    void Init();
    ShopItem* GetItem(int itemId);

private:
    // [item id]: unlocks that item; the sender has checked its condition.
    void TryUnLockItem(const Args& objs);
    // [task id]: unlocks the Task items whose Param is that task.
    void TaskComplete(const Args& objs);
    // Saves both flags and sends UnLockItemSuccess with [item id].
    void UnLock(ShopItem& item);

    Subscriptions subscriptions;  // the bus, removed with the manager
};
