#pragma once
// The map window: one entry per map, in the order of the maps. A locked map
// shows its price and sells itself while the money covers it; an open map
// offers "go", and the map chosen last carries the current-map mark. Buying
// only unlocks; travelling runs the covered map switch. The player closes
// the window.
//
//   bg/btnClose                      closes the window
//   bg/box_bg/<one child per map>
//     Btn                            the entry's button
//     Btn/gray                       grey cover while the map cannot be bought
//     Btn/Icon_on                    current-map mark
//     Btn/Text_money                 price of a locked map
//     Btn/Text_go                    go label of another open map

#include <memory>
#include <vector>

#include "core/Send.h"
#include "platform/scene/Object.h"
#include "ui/base/BaseWindow.h"

class Button;
class MapInfo;
class Text;
class mapOnceInfo;

class MapItem : public Lifetime {
public:
    MapItem(Node* node, int index, MapInfo* info);
    MapItem(const MapItem&) = delete;
    MapItem& operator=(const MapItem&) = delete;

    Ref<Node> ObjGo;
    int index;
    Ref<Button> btn;
    Ref<Node> transGray;
    Ref<Node> transIcon_on;
    Ref<Text> txt;
    MapInfo* info;
    ::mapOnceInfo* mapOnceInfo = nullptr;  // the lock of this map
    Ref<Node> transTextGo;

    void InitMsg();
    void ClearMsg();
    void Refresh();
    void OnMoneyChange(const Args&) { Refresh(); }
    // Buys a locked map, or travels to an open one.
    void OnBtnClick();

private:
    Subscriptions subscriptions;  // the click and the bus, removed by ClearMsg
};

class MapWindow : public BaseWindowWrapper<MapWindow> {
public:
    Ref<Button> btnClose;
    std::vector<std::unique_ptr<MapItem>> mapItems;
    MapInfo* mapInfo = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnCloseClick();

private:
    Subscriptions subscriptions;  // the close click, removed by ClearMsg
};
