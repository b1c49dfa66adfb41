/*
 * Builds one entry for each child of the list box and keeps each entry's look in step with the
 * map's lock, its price and the player's money. InitCtrl creates the entries, InitMsg and ClearMsg
 * pass the window's subscribing and unsubscribing on to them, and every change of state ends in
 * MapItem::Refresh, which reads the models afresh and stores nothing of its own.
 */
#include "ui/screens/MapWindow.h"

#include "Orvel/util/Util.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"

MapItem::MapItem(Node* node, int index_, MapInfo* info_) : ObjGo(node), index(index_), info(info_) {
    btn = Util::GetChildControl<Button>(ObjGo.get(), "Btn");
    transGray = ObjGo->Find("Btn/gray");
    transIcon_on = ObjGo->Find("Btn/Icon_on");
    txt = Util::GetChildControl<Text>(ObjGo.get(), "Btn/Text_money");
    transTextGo = ObjGo->Find("Btn/Text_go");
    // The pointer leads into mapOnceInfos, so that container must not be resized while entries
    // live. It stays null for a child beyond the last map.
    if (index >= 0 && index < static_cast<int>(info->mapOnceInfos.size()))
        mapOnceInfo = &info->mapOnceInfos[static_cast<size_t>(index)];
    if (!btn || !transGray || !transIcon_on || !txt || !transTextGo || !mapOnceInfo) {
        Log::Error("MapItem: " + ObjGo->Path() + " is no entry of a known map");
        // A null mapOnceInfo marks the entry as dead: Refresh and OnBtnClick return at once, so
        // neither touches a control that was not found.
        mapOnceInfo = nullptr;
        return;
    }
    Refresh();
}

void MapItem::InitMsg() {
    if (btn) btn->onClick().AddListener(UiAction<>(this, &MapItem::OnBtnClick), subscriptions);
    Send::RegisterView(SendType::MoneyChange, Listener(this, &MapItem::OnMoneyChange), subscriptions);
}

void MapItem::ClearMsg() { subscriptions.RemoveAll(); }

void MapItem::Refresh() {
    if (!mapOnceInfo) return;
    const double price = MapInfo::GetCost(index);
    const bool locked = mapOnceInfo->Lock();
    // Exactly the price is enough. A locked map at 500 with 499 in hand is grey and disabled; at
    // 500 the cover goes and the button works, while the price stays until the map is bought.
    const bool affordable = CurrencyMgr::Instance().Money() >= price;
    transIcon_on->SetActive(!locked && index == info->Num());
    transGray->SetActive(locked && !affordable);
    btn->set_enabled(!locked || affordable);
    txt->node()->SetActive(locked);
    if (locked) txt->set_text(AcNumMgr::ACNum(price, AcNumCdt::Auto, 3));
    transTextGo->SetActive(!locked && index != info->Num());
}

void MapItem::OnBtnClick() {
    if (!mapOnceInfo) return;
    // The lock is read once, before acting, so one tap either buys or travels; going to a map just
    // bought takes a second tap.
    if (mapOnceInfo->Lock())
        info->Buy(index);
    else
        info->Go(index);
    Refresh();
}

void MapWindow::InitCtrl() {
    btnClose = Util::GetChildControl<Button>(node(), "bg/btnClose");
    mapInfo = InfoMainMgr::Instance().mapInfo.get();
    Node* box = node()->Find("bg/box_bg");
    if (!btnClose || !box) {
        Log::Error("MapWindow: the window lacks its close button or its list of maps");
        return;
    }
    if (!mapInfo) return;  // built before the game's models: nothing to list
    int index = 0;
    // A child's place in the box is its map index, so reordering the children changes what they
    // sell. The entries live behind unique_ptr because their listeners hold their addresses, which
    // must survive the growth of the vector.
    for (Node* child : box->children()) mapItems.push_back(std::make_unique<MapItem>(child, index++, mapInfo));
}

void MapWindow::OnPreOpen() {
    for (const auto& item : mapItems) item->Refresh();
}

void MapWindow::InitMsg() {
    if (btnClose) btnClose->onClick().AddListener(UiAction<>(this, &MapWindow::OnBtnCloseClick), subscriptions);
    for (const auto& item : mapItems) item->InitMsg();
}

void MapWindow::ClearMsg() {
    subscriptions.RemoveAll();
    for (const auto& item : mapItems) item->ClearMsg();
}

void MapWindow::OnBtnCloseClick() { WindowMgr::Instance().CloseWindow<MapWindow>(); }
