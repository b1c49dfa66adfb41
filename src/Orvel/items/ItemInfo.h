#pragma once
// The item half of the list models: an item is either in use or free, and a
// free item waits in its model for the next request instead of being thrown
// away. The state flag is what the view controllers read.

#include <string>

#include "platform/services/EnumNames.h"

namespace Orvel {

enum class ItemState : int { None = 0, InUse = 1 };

EnumNames<ItemState> EnumNamesOf(ItemState);

// What an item knows of the list model that created it, whatever its item type.
class IMainInfo {
public:
    virtual ~IMainInfo() = default;
    virtual std::string SaveKey() const = 0;
};

class ItemInfo {
public:
    IMainInfo* mainInfo = nullptr;
    // Formed from the list's key and a serial number; subclasses may save under it.
    std::string SaveKey;
    ItemState itemState = ItemState::None;

    virtual ~ItemInfo() = default;

    // Subclasses add their own SetData(...) that stores their data, then calls this.
    virtual void SetData() { itemState = ItemState::InUse; }
    // Subclasses reset their own fields, then call this.
    virtual void ClearData() { itemState = ItemState::None; }

    void Init(IMainInfo* owner, std::string key) {
        mainInfo = owner;
        SaveKey = std::move(key);
    }
};

}  // namespace Orvel
