#pragma once
// The dragon window, opened by the main window's dragon button while the
// camera looks up at the perch. It has two faces: before an egg is bought
// it is see-through and the scene's egg buttons sell the eggs; then it shows
// the level, the income bonus and the level bar, and offers the next level
// for money or, when the money is short, for a rewarded advertisement.
//
//   bg                               Image: the backdrop (off on the egg face)
//   bg/Text_tittle                   the title
//   bg/Dragonslider                  the level panel
//     Text_tip (2), Text_level       income bonus ("+35"), level ("Level 21")
//     btn, btn/Text                  upgrade for money, its price
//     btn_vedio                      upgrade for an advertisement
//     sliderbg                       Animator with "dragons_slider": the bar
//   Text_eggs                        on the egg face: what a dragon does, one line

#include <vector>

#include "core/Send.h"
#include "platform/scene/Object.h"
#include "ui/base/BaseWindow.h"

class Animator;
class BuyEggItem;
class Button;
class DragonsInfo;
class Image;
class Text;

class DragonsWindow : public BaseWindowWrapper<DragonsWindow> {
public:
    Ref<Node> transDragonsilder;
    DragonsInfo* dragonsInfo = nullptr;
    Ref<Text> txtTip;
    Ref<Text> txtLv;
    Ref<Button> btnUp;
    Ref<Text> txtUp;
    Ref<Button> btnAD;
    Ref<Animator> aniSlider;
    Ref<Node> transEgg;                    // the scene's egg purchase controls ("Buy")
    std::vector<BuyEggItem*> buyEggItems;  // owned by DragonMgr
    Ref<Image> imgBg;
    Ref<Node> transTitle;
    Ref<Node> transEggsNote;  // "Text_eggs": shown with the scene's egg buttons

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    void Refresh();
    void OnMoneyChange(const Args&) { Refresh(); }
    void OnBtnUpClick();
    void OnBtnADClick();
    // One level up, paid either way, with the show in the scene.
    void SuccessAD();

private:
    void ShowMainControls(bool shown);

    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};
