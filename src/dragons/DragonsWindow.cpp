/*
 * Drives the dragon window from one number, the dragon's level. InitCtrl finds the controls, and
 * Refresh redraws them from the model, choosing the egg face or the level face, so it can be
 * called again after a change. It runs on opening, on MoneyChange and after an upgrade. Both
 * upgrade buttons end in SuccessAD, which raises the level and passes the result on to the cars,
 * the main window and the dragon in the scene.
 */
#include "dragons/DragonsWindow.h"

#include "Orvel/util/Util.h"
#include "dragons/DragonMgr.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/anim/Animator.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/BackgroundMgr.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/BottomProxy.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/RewardAd.h"

void DragonsWindow::InitCtrl() {
    transDragonsilder = node()->Find("bg/Dragonslider");
    dragonsInfo = InfoMainMgr::Instance().dragonsInfo.get();
    txtTip = Util::GetChildControl<Text>(node(), "bg/Dragonslider/Text_tip (2)");
    txtLv = Util::GetChildControl<Text>(node(), "bg/Dragonslider/Text_level");
    btnUp = Util::GetChildControl<Button>(node(), "bg/Dragonslider/btn");
    txtUp = Util::GetChildControl<Text>(node(), "bg/Dragonslider/btn/Text");
    btnAD = Util::GetChildControl<Button>(node(), "bg/Dragonslider/btn_vedio");
    aniSlider = Util::GetChildControl<Animator>(node(), "bg/Dragonslider/sliderbg");
    transEgg = BackgroundMgr::Instance().transBuy;
    for (const auto& item : DragonMgr::Instance().buyEggItems) buyEggItems.push_back(item.get());
    imgBg = Util::GetChildControl<Image>(node(), "bg");
    transTitle = node()->Find("bg/Text_tittle");
    transEggsNote = node()->Find("Text_eggs");
    // transEgg and transEggsNote are left out of this test because Refresh checks both for null
    // before it uses them.
    if (!transDragonsilder || !txtTip || !txtLv || !btnUp || !txtUp || !btnAD || !aniSlider || !imgBg || !transTitle) {
        Log::Error("DragonsWindow: the window lacks some of its controls");
        return;
    }
    btnAD->node()->SetActive(false);
    // The bar is held where Refresh puts it.
    aniSlider->set_speed(0);
    Refresh();
}

// Hides the main window's controls, so each opening needs the matching OnPreClose to bring them
// back.
void DragonsWindow::OnPreOpen() {
    Refresh();
    ShowMainControls(false);
}

void DragonsWindow::OnPreClose() { ShowMainControls(true); }

void DragonsWindow::ShowMainControls(bool shown) {
    MainWindow* main = MainWindow::Instance();
    if (!main) return;
    if (main->bottomProxy && main->bottomProxy->trans) main->bottomProxy->trans->SetActive(shown);
    if (main->btnDoubleSpeed) main->btnDoubleSpeed->node()->SetActive(shown);
    // The tutorial's hints point at the bottom buttons, which the dragon's view hides.
    if (Node* hints = main->transBg ? main->transBg->Find("Tutorial") : nullptr) hints->SetActive(shown);
}

// Listening to MoneyChange lets the two upgrade buttons swap while the window is open, as soon as
// the money crosses the price.
void DragonsWindow::InitMsg() {
    if (btnUp) btnUp->onClick().AddListener(UiAction<>(this, &DragonsWindow::OnBtnUpClick), subscriptions);
    if (btnAD) btnAD->onClick().AddListener(UiAction<>(this, &DragonsWindow::OnBtnADClick), subscriptions);
    Send::RegisterView(SendType::MoneyChange, Listener(this, &DragonsWindow::OnMoneyChange), subscriptions);
}

void DragonsWindow::ClearMsg() { subscriptions.RemoveAll(); }

void DragonsWindow::Refresh() {
    if (!dragonsInfo || !transDragonsilder) return;
    const int L = dragonsInfo->Level();
    if (transEggsNote) transEggsNote->SetActive(L <= 0);
    // Returning here means no price, income or bar position is asked of the model for a dragon
    // that has no level yet.
    if (L <= 0) {
        for (BuyEggItem* item : buyEggItems) item->Refresh();
        transDragonsilder->SetActive(false);
        if (transEgg) transEgg->SetActive(true);
        imgBg->set_enabled(false);
        transTitle->SetActive(false);
        return;
    }
    // Below the top level exactly one of the two buttons shows. Money equal to the price is
    // enough: 500 against a price of 500 gives the money button, 499 the advertisement.
    if (L < dragonsInfo->LvMax) {
        const double price = dragonsInfo->GetDragonLvMoney(L);
        const bool affordable = CurrencyMgr::Instance().Money() >= price;
        btnAD->node()->SetActive(!affordable);
        btnUp->node()->SetActive(affordable);
        txtUp->set_text(AcNumMgr::ACNum(price, AcNumCdt::Auto, 3));
    } else {
        btnUp->node()->SetActive(false);
        // An advertisement would grant nothing at the top level.
        btnAD->node()->SetActive(false);
    }
    Util::SetTextFormat(txtTip.get(), "+{0}", {dragonsInfo->GetIncome()});
    Util::SetTextFormat(txtLv.get(), "Level {0}", {L});
    // With the animator's speed at 0, Play only sets a pose: the third argument is the normalized
    // start time, so a fill of 0.5 holds the bar halfway through the clip.
    aniSlider->Play("dragons_slider", 0, dragonsInfo->GetFill());
    transDragonsilder->SetActive(true);
    if (transEgg) transEgg->SetActive(false);
    imgBg->set_enabled(true);
    transTitle->SetActive(true);
}

// The price must be read and taken before SuccessAD raises the level, or the player would pay for
// the level after. Affordability is decided in Refresh, which shows this button only when the
// money covers the price.
void DragonsWindow::OnBtnUpClick() {
    CurrencyMgr::Instance().AddMoney(-dragonsInfo->GetDragonLvMoney(dragonsInfo->Level()));
    SuccessAD();
}

void DragonsWindow::OnBtnADClick() {
    ShowRewardOrTip("Free_UpgradeDragon", [this] { SuccessAD(); });
}

// AddLevel comes first because the calls after it work from the level just reached.
void DragonsWindow::SuccessAD() {
    dragonsInfo->AddLevel();
    Refresh();
    if (MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get()) cars->RefreshIncome();
    if (MainWindow* main = MainWindow::Instance()) main->ShowMoney();
    if (DragonView* view = DragonMgr::Instance().dragonView.get()) view->AniToRefresh();
}
