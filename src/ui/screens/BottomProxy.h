#pragma once
// The bottom upgrade panel of the main window: one button per upgrade track,
// the panel's children in BottomCdt order (buy a car, merge, add an excavator,
// upgrade the railway). Each shows the next price and buys with money when
// affordable; the first three also offer the level for a rewarded ad when
// not. During the tutorial only the buttons its step needs are shown.
// Everything shown is recomputed from the track, the money and the tutorial
// step on every redraw: on each money change while the main window is open.

#include <map>
#include <memory>

#include "core/Send.h"
#include "economy/AmountLabel.h"
#include "economy/ContentInfo.h"
#include "platform/scene/Object.h"

class Button;
class Node;
class Text;

class ContentView {
public:
    explicit ContentView(Node* ObjGo);

    Ref<Node> ObjGo;
    Ref<Node> trans;
    ContentInfo* contentInfo = nullptr;
    Ref<Button> btn;      // on ObjGo: buy with money
    Ref<Node> transGrey;  // "gray": cover when unaffordable or at the maximum
    Ref<Text> txtCoin;    // "Text_coin": the price
    Ref<Node> transCoin;  // "Coin": the price's coin, shown with it
    AmountLabel priceLabel;
    Ref<Button> btnFree;  // "vedio": the level for a rewarded ad
    Ref<Node> transMax;   // "Text_max"
    Ref<Node> transTips;  // "tip_arrow": shown when affordable

    void SetData(ContentInfo* info);
    void InitMsg();
    void ClearMsg();
    void Refresh();
    // Buys the level with money; the enabled state of `btn` is the money check.
    void OnClick();
    void ADClick();
    void SuccessAD();

private:
    void ApplyTutorial();
};

class BottomProxy {
public:
    explicit BottomProxy(Node* ObjGo);

    Ref<Node> ObjGo;
    Ref<Node> trans;  // the dragon window hides the panel while it is open
    std::map<BottomCdt, std::unique_ptr<ContentView>> Dic;

    void InitMsg();
    void ClearMsg();
    void MoneyChange(const Args& objs);
};
