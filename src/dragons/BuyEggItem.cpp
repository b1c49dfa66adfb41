/*
 * Sells one egg from the stand: it shows the price, enables the button or covers it in grey by
 * comparing the player's money with that price, and carries out the purchase. The constructor
 * finds the controls and paints them once; InitMsg then subscribes to the click and to money
 * changes, and from there on a money change runs Refresh again.
 */
#include "dragons/BuyEggItem.h"

#include "Orvel/util/Util.h"
#include "dragons/DragonsWindow.h"
#include "economy/CurrencyMgr.h"
#include "economy/DragonsInfo.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"

BuyEggItem::BuyEggItem(Node* node, DragonsInfo* info, int index_)
    : ObjGo(node), trans(node), index(index_), dragonsInfo(info) {
    btnBuy = Util::GetChildControl<Button>(ObjGo.get(), "Canvas/Upgrade");
    txt = Util::GetChildControl<Text>(ObjGo.get(), "Canvas/Upgrade/Text");
    transGrey = ObjGo->Find("Canvas/Upgrade/gray");
    if (!btnBuy || !txt || !transGrey) Log::Error("BuyEggItem: " + ObjGo->Path() + " lacks its button, price or cover");
    Refresh();
}

void BuyEggItem::InitMsg() {
    if (btnBuy) btnBuy->onClick().AddListener(UiAction<>(this, &BuyEggItem::OnBuyClick), subscriptions);
    Send::RegisterView(SendType::MoneyChange, Listener(this, &BuyEggItem::OnMoneyChange), subscriptions);
}

void BuyEggItem::Refresh() {
    const double price = dragonsInfo->GetDragonLockMoney();
    const bool affordable = CurrencyMgr::Instance().Money() >= price;
    if (btnBuy) btnBuy->set_enabled(affordable);
    if (transGrey) transGrey->SetActive(!affordable);
    priceLabel.Show(txt.get(), price);
}

void BuyEggItem::OnBuyClick() {
    CurrencyMgr::Instance().AddMoney(-dragonsInfo->GetDragonLockMoney());
    dragonsInfo->AddLevel();
    if (DragonsWindow* window = DragonsWindow::Instance()) window->Refresh();
    // The chosen egg is stored before the message goes out, because DragonView answers DragonIndex
    // by painting with dragonsInfo->Num(), not with the index it is sent.
    dragonsInfo->set_Num(index);
    Send::SendMsg(SendType::DragonIndex, Args{index});
}
