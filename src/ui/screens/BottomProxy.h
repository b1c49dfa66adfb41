#pragma once
// The bottom upgrade panel of the main window: one button per upgrade track,
// the panel's children in BottomCdt order (buy a car, merge, add an excavator,
// upgrade the railway). Each shows the next price and buys with money when
// affordable; the first three also offer the level for a rewarded ad when
// not. During the tutorial only the buttons its step needs are shown, without
// the affordable arrows (the hint's hand points). Everything shown is
// recomputed from the track, the money and the tutorial step on every redraw:
// on each money change and each tutorial step while the main window is open.
// While a purchase's show runs the buttons ignore taps (MinecarMgr::isMerge),
// and the panel is dimmed for that time, so that it looks as it acts.

#include <map>
#include <memory>

#include "core/Send.h"
#include "economy/AmountLabel.h"
#include "economy/ContentInfo.h"
#include "platform/scene/Object.h"

class Button;
class CanvasGroup;
class Node;
class Text;

class ContentView : public Lifetime {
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

    Subscriptions subscriptions;  // the two clicks, removed by ClearMsg
};

class BottomProxy : public Lifetime {
public:
    explicit BottomProxy(Node* ObjGo);

    Ref<Node> ObjGo;
    Ref<Node> trans;  // the dragon window hides the panel while it is open
    std::map<BottomCdt, std::unique_ptr<ContentView>> Dic;
    Ref<CanvasGroup> group;  // on ObjGo: dims the panel while it waits

    // The panel's opacity while a purchase's show keeps the buttons waiting.
    static constexpr float kWaitingAlpha = 0.55f;

    void InitMsg();
    void ClearMsg();
    void MoneyChange(const Args& objs);
    // Dims the panel while a show runs and lights it when the show ends; each frame of the main window.
    void Update();

private:
    Subscriptions subscriptions;  // the bus, removed by ClearMsg
};
