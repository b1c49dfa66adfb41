#include "ui/screens/MainWindow.h"

#include <fmt/format.h>

#include "Orvel/util/Util.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void MainWindow::InitCtrl() {
    transBg = node()->Find("bg");
    btnDoubleSpeed = Util::GetChildControl<Button>(transBg, "btnDoubleSpeed");
    transCoin = transBg ? transBg->Find("Coin") : nullptr;
    ImgMoney = Util::GetChildControl<Image>(transCoin, "Icon");
    txtMoney = Util::GetChildControl<Text>(transCoin, "Text");
    txtIncome = Util::GetChildControl<Text>(transCoin, "Income/Text");
}

void MainWindow::OnPreOpen() { ShowMoney(); }

void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::MoneyChange, Listener(this, &MainWindow::MoneyChange));
    Send::RegisterMsg(SendType::MoneyAdd, Listener(this, &MainWindow::MoneyAdd));
    if (btnDoubleSpeed)
        btnDoubleSpeed->onClick().AddListener(UiAction<>(this, &MainWindow::OnBtnDoubleSpeedClick));
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::MoneyChange, Listener(this, &MainWindow::MoneyChange));
    Send::UnregisterMsg(SendType::MoneyAdd, Listener(this, &MainWindow::MoneyAdd));
    if (btnDoubleSpeed)
        btnDoubleSpeed->onClick().RemoveListener(UiAction<>(this, &MainWindow::OnBtnDoubleSpeedClick));
}

void MainWindow::ShowMoney() {
    if (txtMoney) txtMoney->set_text(AcNumMgr::ACNum(CurrencyMgr::Instance().Money(), AcNumCdt::Auto, 3));
    if (txtIncome)
        txtIncome->set_text(
            fmt::format("${0} / sec", AcNumMgr::ACNum(MinecarMgr::Instance().IncomePerSecond(), AcNumCdt::Float, 3)));
}

void MainWindow::MoneyChange(const Args&) { ShowMoney(); }

void MainWindow::MoneyAdd(const Args&) {
    if (twMoney || !ImgMoney) return;
    Node* icon = ImgMoney->node();
    twMoney = Tweens::Scale(icon, 1.5f, moneyScaleTime).OnComplete([this, icon] {
        twMoney = Tweens::Scale(icon, 1.0f, moneyScaleTime).OnComplete([this] { twMoney = Tween(); });
    });
}

void MainWindow::OnBtnDoubleSpeedClick() { MinecarMgr::Instance().DoubleSpeed(); }
