#pragma once
// The heads-up display of the mining screen, open for the whole Main state:
// money and income per second at the top, the speed-up button, and (as
// the game grows) the bottom upgrade panel, the boost countdowns, the fly
// reward, the merge and new-item boxes. Other code reaches it through
// MainWindow::Instance(), open or not.

#include "core/Send.h"
#include "platform/tween/Tween.h"
#include "ui/framework/BaseWindow.h"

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

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Redraws the money and income texts (also after the income changes).
    void ShowMoney();
    void MoneyChange(const Args& objs);
    // One pulse of the coin at a time; gains during a pulse add none.
    void MoneyAdd(const Args& objs);
    void OnBtnDoubleSpeedClick();
};
