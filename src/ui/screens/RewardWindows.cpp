/*
 * Grants what each paid offer promises. The two boosts switch their effect on at once and give
 * MainWindow's countdown a callback that switches it off, so the effect outlives the window, which
 * closes straight away. The money offer pays once and has nothing to undo.
 */
#include "ui/screens/RewardWindows.h"

#include "economy/AcNumMgr.h"
#include "economy/AutoRewardMgr.h"
#include "economy/CurrencyMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/ui/Text.h"
#include "refdata/Tuning.h"
#include "ui/screens/MainWindow.h"

void SpeedWindow::SuccessAD() {
    if (MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get()) cars->speedOffset = 2;
    AutoRewardMgr::Instance().IsBoost = true;
    MainWindow::Instance()->DicCountDown.at(CountDownCdt::Speed).StartCount(CurrentTuning().speedBoostSeconds, [] {
        // The cars are looked up again at expiry instead of being captured, so the callback holds
        // no pointer that could be gone by then.
        if (MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get()) cars->speedOffset = 1;
        AutoRewardMgr::Instance().IsBoost = false;
    });
    OnBtnClose();
}

void BoostWindow::SuccessAD() {
    CurrencyMgr::Instance().DoubleGold = 2.0;
    AutoRewardMgr::Instance().IsDouble = true;
    MainWindow::Instance()->DicCountDown.at(CountDownCdt::Double).StartCount(CurrentTuning().doubleBoostSeconds, [] {
        // The factor drops back before the message goes out, so a listener that reads it on
        // MoneyChange finds the ordinary one.
        CurrencyMgr::Instance().DoubleGold = 1.0;
        AutoRewardMgr::Instance().IsDouble = false;
        Send::SendMsg(SendType::MoneyChange);
    });
    // The HUD's income doubles with it.
    Send::SendMsg(SendType::MoneyChange);
    OnBtnClose();
}

void IncomeWindow::InitCtrl() {
    RewardWindow::InitCtrl();
    txtMoney = Util::GetChildControl<Text>(node(), "bg/box_bg/Text");
}

void IncomeWindow::OnPreOpen() {
    if (txtMoney) txtMoney->set_text(AcNumMgr::ACNum(money, AcNumCdt::Auto, 3));
}

void IncomeWindow::SuccessAD() {
    CurrencyMgr::Instance().AddReward(money, MoneySource::IncomeAd);
    MainWindow* main = MainWindow::Instance();
    if (main && main->transBg) main->FlyCoinsToMoney(main->transBg->position());
    OnBtnClose();
}
