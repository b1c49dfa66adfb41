#pragma once
// The heads-up display of the mining screen, open for the whole Main state:
// money and income per second at the top, the speed-up button, and (as
// the game grows) the bottom upgrade panel, the boost countdowns, the fly
// reward, the merge and new-item boxes. Other code reaches it through
// MainWindow::Instance(), open or not.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "core/Send.h"
#include "platform/tween/Tween.h"
#include "ui/framework/BaseWindow.h"
#include "ui/screens/BattleCountDown.h"
#include "ui/screens/FlyRewardProxy.h"

class Button;
class Image;
class Text;

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    Node* transBg = nullptr;    // "bg": the HUD's root; where coin flights start
    Node* transCoin = nullptr;  // "bg/Coin": the money panel
    Image* ImgMoney = nullptr;  // "Icon" of the money panel: pulses on each gain
    Text* txtMoney = nullptr;   // "Text" of the money panel
    Text* txtIncome = nullptr;  // "Income/Text" of the money panel
    Tween twMoney;              // the running money pulse
    float moneyScaleTime = 0.25f;  // seconds of each half of the pulse
    Button* btnDoubleSpeed = nullptr;  // "bg/btnDoubleSpeed"
    Button* btnUpCar = nullptr;        // "bg/LeftBtn/carvip/Btn_free": the VIP car offer
    // The boost countdowns by key, and the same in the order they are stepped.
    std::map<CountDownCdt, BattleCountDown> DicCountDown;
    std::vector<BattleCountDown*> battleCountDowns;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;  // on "bg/FlyReward"

    static constexpr float kVipSeconds = 40;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Redraws the money and income texts (also after the income changes).
    void ShowMoney();
    void MoneyChange(const Args& objs);
    // One pulse of the coin at a time; gains during a pulse add none.
    void MoneyAdd(const Args& objs);
    void OnBtnDoubleSpeedClick();
    void OnBtnUpCarClick();
    // The VIP car for 40 s; run by the ads facade after the reward.
    void SuccessAD();
    // Ends the VIP car wherever it is: on the track or waiting to enter.
    void EndVipCar();
    // The coin fly from a point of the UI to the money icon.
    void FlyCoinsToMoney(const glm::vec3& start);

protected:
    // The fly reward and the countdowns, while the window shows.
    void Update() override;

private:
    void LevelInfoChangeBefore(const Args&);
};
