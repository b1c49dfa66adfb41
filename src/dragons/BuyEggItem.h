#pragma once
// One egg's purchase control in the level scene: a price button on a small
// world-space canvas beside the egg stand, greyed out while the egg is
// unaffordable. Buying hatches that egg (level 1) in its colour.
//
//   Canvas/Upgrade          Button
//   Canvas/Upgrade/Text     the price
//   Canvas/Upgrade/gray     the grey cover

#include "core/Send.h"
#include "economy/AmountLabel.h"
#include "platform/scene/Node.h"

class Button;
class DragonsInfo;
class Text;

class BuyEggItem : public Lifetime {
public:
    // `index` is the node's place among its siblings: the egg it sells.
    BuyEggItem(Node* node, DragonsInfo* info, int index);
    BuyEggItem(const BuyEggItem&) = delete;
    BuyEggItem& operator=(const BuyEggItem&) = delete;

    Ref<Node> ObjGo;
    Ref<Node> trans;
    Ref<Button> btnBuy;
    int index;
    DragonsInfo* dragonsInfo;
    Ref<Text> txt;
    AmountLabel priceLabel;
    Ref<Node> transGrey;

    // Kept for the whole game, so the price stays current while no window is open.
    void InitMsg();
    void Refresh();

private:
    void OnMoneyChange(const Args&) { Refresh(); }
    void OnBuyClick();

    Subscriptions subscriptions;  // the click and the bus, removed with the item
};
