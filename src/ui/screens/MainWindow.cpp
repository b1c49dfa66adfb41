#include "ui/screens/MainWindow.h"

#include <fmt/format.h>

#include "Orvel/util/Util.h"
#include "fx/GainCoinCtrl.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/screens/RewardAd.h"

void MainWindow::InitCtrl() {
    transBg = node()->Find("bg");
    btnDoubleSpeed = Util::GetChildControl<Button>(transBg, "btnDoubleSpeed");
    transCoin = transBg ? transBg->Find("Coin") : nullptr;
    ImgMoney = Util::GetChildControl<Image>(transCoin, "Icon");
    txtMoney = Util::GetChildControl<Text>(transCoin, "Text");
    txtIncome = Util::GetChildControl<Text>(transCoin, "Income/Text");
    const struct {
        CountDownCdt cdt;
        const char* path;
    } countDowns[] = {{CountDownCdt::UpCar, "LeftBtn/carvip/CD"},
                      {CountDownCdt::Speed, "LeftBtn/Boost"},
                      {CountDownCdt::Double, "LeftBtn/Income"}};
    for (const auto& c : countDowns) {
        auto [entry, added] = DicCountDown.try_emplace(c.cdt, transBg ? transBg->Find(c.path) : nullptr, c.cdt);
        battleCountDowns.push_back(&entry->second);
    }
    flyRewardProxy = std::make_unique<FlyRewardProxy>(transBg ? transBg->Find("FlyReward") : nullptr);
    btnUpCar = Util::GetChildControl<Button>(transBg, "LeftBtn/carvip/Btn_free");
}

void MainWindow::OnPreOpen() {
    ShowMoney();
    flyRewardProxy->OnOpen();
}

void MainWindow::OnPreClose() { flyRewardProxy->OnClose(); }

void MainWindow::Update() {
    flyRewardProxy->Update();
    for (BattleCountDown* countDown : battleCountDowns) countDown->Update();
}

void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::MoneyChange, Listener(this, &MainWindow::MoneyChange));
    Send::RegisterMsg(SendType::MoneyAdd, Listener(this, &MainWindow::MoneyAdd));
    if (btnDoubleSpeed)
        btnDoubleSpeed->onClick().AddListener(UiAction<>(this, &MainWindow::OnBtnDoubleSpeedClick));
    if (btnUpCar) btnUpCar->onClick().AddListener(UiAction<>(this, &MainWindow::OnBtnUpCarClick));
    Send::RegisterMsg(SendType::LevelInfoChangeBefore, Listener(this, &MainWindow::LevelInfoChangeBefore));
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::MoneyChange, Listener(this, &MainWindow::MoneyChange));
    Send::UnregisterMsg(SendType::MoneyAdd, Listener(this, &MainWindow::MoneyAdd));
    if (btnDoubleSpeed)
        btnDoubleSpeed->onClick().RemoveListener(UiAction<>(this, &MainWindow::OnBtnDoubleSpeedClick));
    if (btnUpCar) btnUpCar->onClick().RemoveListener(UiAction<>(this, &MainWindow::OnBtnUpCarClick));
    Send::UnregisterMsg(SendType::LevelInfoChangeBefore, Listener(this, &MainWindow::LevelInfoChangeBefore));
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

void MainWindow::OnBtnUpCarClick() { ShowRewardOrTip("VipCar", [this] { SuccessAD(); }); }

void MainWindow::SuccessAD() {
    MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    if (!cars) return;
    cars->AddToCarList(MinecarItemInfo::kVipLevel, true, false);
    Send::SendMsg(SendType::MinecarInfoChange);
    if (btnUpCar) btnUpCar->node()->SetActive(false);
    DicCountDown.at(CountDownCdt::UpCar).StartCount(kVipSeconds, [this] { EndVipCar(); });
}

void MainWindow::EndVipCar() {
    if (MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get()) {
        if (MinecarItemInfo* vip = cars->GetInfoformIndex(MinecarItemInfo::kVipLevel)) {
            vip->ClearData();
            cars->ClearInfo(vip, false);
        }
        // Between two laps the lent car waits in the queue: it goes from there too.
        std::erase(cars->createCarQueue, MinecarItemInfo::kVipLevel);
        std::erase(cars->smokeCarQueue, MinecarItemInfo::kVipLevel);
        Send::SendMsg(SendType::MinecarInfoChange);
    }
    if (btnUpCar) btnUpCar->node()->SetActive(true);
}

// One second into a map change: the lent car belongs to the map being left.
void MainWindow::LevelInfoChangeBefore(const Args&) { DicCountDown.at(CountDownCdt::UpCar).EndCount(); }

void MainWindow::FlyCoinsToMoney(const glm::vec3& start) {
    if (!ImgMoney) return;
    GainCoinCtrl::Instance()->ShowFlyEffect(start, ImgMoney->node()->position(), 15, 0.75f, "Icon_coin");
}
