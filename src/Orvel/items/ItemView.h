#pragma once
// The view of one item. A controller binds it to an item with SetData and
// frees it with ClearData; a free view waits for the next item and is never
// destroyed. Subclasses call the base SetData first and the base ClearData last.

#include "Orvel/items/ItemInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace Orvel {

template <class Info>
class IItemView {
public:
    virtual ~IItemView() = default;
    // Once, when a controller first takes the view into its list.
    virtual void Init() = 0;
    virtual ItemState GetState() const = 0;
    virtual void SetData(Info* info) = 0;
    virtual void ClearData() = 0;
};

// A view that is a plain object.
template <class Info>
class ItemView : public IItemView<Info> {
public:
    Ref<Node> transObj;  // the visual, managed by subclasses
    Info* itemInfo = nullptr;
    ItemState itemState = ItemState::None;

    ItemState GetState() const final { return itemState; }
    void Init() override {}
    void SetData(Info* info) override {
        itemInfo = info;
        itemState = ItemState::InUse;
    }
    void ClearData() override {
        itemState = ItemState::None;
        itemInfo = nullptr;
    }
};

// A view that is a component, shown and hidden with its node.
template <class Info>
class ItemViewMono : public Component, public ItemView<Info> {
public:
    void SetData(Info* info) override {
        ItemView<Info>::SetData(info);
        node()->SetActive(true);
    }
    void ClearData() override {
        ItemView<Info>::ClearData();
        node()->SetActive(false);
    }
};

}  // namespace Orvel
