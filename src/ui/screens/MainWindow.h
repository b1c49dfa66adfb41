#pragma once
// The heads-up display of the mining screen, open for the whole Main state:
// money and income per second, the bottom upgrade panel, the VIP car,
// speed-up, map and dragon buttons, the boost countdowns, the fly reward,
// and the boxes where merges and purchases show (driven by the cars' and the
// route's shows through MainHud). Other code reaches it through
// MainWindow::Instance(), open or not.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "core/Send.h"
#include "economy/AmountLabel.h"
#include "economy/MainHud.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "track/MainEx.h"
#include "ui/base/BaseWindow.h"
#include "ui/screens/BattleCountDown.h"
#include "ui/screens/BottomProxy.h"
#include "ui/screens/FlyRewardProxy.h"
#include "ui/screens/MainCar.h"

class Animator;
class Button;
class DragonsInfo;
class Image;
class RectTransform;
class Text;

class MainWindow : public BaseWindowWrapper<MainWindow>, public MainHud {
public:
    Ref<Node> transBg;    // "bg": the HUD's root; where coin flights start
    Ref<Node> transCoin;  // "bg/Coin": the money panel
    Ref<Image> ImgMoney;  // "Icon" of the money panel: pulses on each gain
    Ref<Text> txtMoney;   // "Text" of the money panel
    Ref<Text> txtIncome;  // "Income/Text" of the money panel
    AmountLabel moneyLabel;
    AmountLabel incomeLabel{AcNumCdt::Float, "${0} / sec"};
    std::unique_ptr<BottomProxy> bottomProxy;  // on "bg/content"
    Tween twMoney;                             // the running money pulse
    float moneyScaleTime = 0.25f;              // seconds of each half of the pulse
    Ref<Button> btnDragon;                     // "bg/Btn_dragons"
    Ref<RectTransform> rectTransform;
    glm::vec3 InitBtnDragonPos{0};
    Ref<Node> transDragonTip;  // "bg/Btn_dragons/tip_arrow (1)": the dragon's next step is affordable
    DragonsInfo* dragonsInfo = nullptr;
    Ref<Button> btnMap;    // "bg/Buttn_map"
    Ref<Button> btnSound;  // "bg/Btn_sound": the sound switch
    Ref<Image> imgSound;   // its face: a speaker, or one crossed out
    Ref<Node> transCar;    // "bg/car": the merge box
    Ref<Animator> aniCar;  // "car_box/box" of the merge box
    Ref<Node> transCar1;   // holds the merging cars
    Ref<Node> transCar2;   // holds the merged car
    std::vector<std::unique_ptr<MainCar>> mergeCars;
    std::unique_ptr<MainCar> newCar;  // the merged car
    // The boost countdowns by key, and the same in the order they are stepped.
    std::map<CountDownCdt, BattleCountDown> DicCountDown;
    std::vector<BattleCountDown*> battleCountDowns;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;  // on "bg/FlyReward"
    Ref<Button> btnDoubleSpeed;                      // "bg/btnDoubleSpeed"
    Ref<Button> btnUpCar;                            // "bg/LeftBtn/carvip/Btn_free": the VIP car
    Ref<Button> btnGem;                              // "bg/btn_Gem": back from the dragon view
    Ref<RectTransform> rectTransform1;
    glm::vec3 InitRectPos{0};
    Ref<Node> transNewCar;  // "bg/newcar": the new-item box
    Ref<Node> transNewBoxCar;
    Ref<Node> transNewBoxEx;
    std::unique_ptr<MainCar> newBoxCar;
    std::unique_ptr<MainEx> newBoxEx;


    ~MainWindow() override;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void ShowMoney() override;
    void MoneyChange(const Args& objs);
    // One pulse of the coin at a time; gains during a pulse add none.
    void MoneyAdd(const Args& objs);
    void RefreshDragonTip();
    void OnBtnUpCarClick();
    // The VIP car for 40 s; run by the ads facade after the reward.
    void SuccessAD();
    // Ends the VIP car wherever it is: on the track or waiting to enter.
    void EndVipCar();
    // The coin fly from a point of the UI to the money icon.
    void FlyCoinsToMoney(const glm::vec3& start);
    void OnBtnDoubleSpeedClick();
    void OnMapClick();
    // Turns every sound off or back on; it opens nothing and changes no rule.
    void OnSoundClick();
    void ShowSound();
    void OnBtnDragonClick();
    void ToGem();
    void SetNewCar(int num);
    void SetNewExc(int num);
    void ShowMergeCar(int num);
    void MergaCarAni() override;
    void HideMergeCar() override;

    void ShowNewItem(bool isCar, int model) override;
    void HideNewItem() override;
    void ShowMerge(const std::vector<glm::vec3>& carPositions, int level) override;

protected:
    // The fly reward and the countdowns, while the window shows.
    void Update() override;

private:
    void LevelInfoChangeBefore(const Args&);
    // The dragon and gem buttons slide by these offsets for the dragon view.
    void SlideDragonButtons(const glm::vec2& dragonOffset, const glm::vec2& gemOffset);

    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};
