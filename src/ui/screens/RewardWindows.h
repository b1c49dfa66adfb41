#pragma once
// The three offers the fly reward opens, each paid by a rewarded
// advertisement: SpeedWindow (double car speed for 150 s, "DoubleSpeed"),
// BoostWindow (double income for 150 s, "DoubleMoney") and IncomeWindow (a
// sum of money, "Income"). The watch button asks for the advertisement (or
// shows the not-ready toast); when it pays, the window grants its benefit and
// closes. An advertisement closed early or failed leaves the window open.

#include <string>

#include "Orvel/util/Util.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "ui/base/BaseWindow.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/RewardAd.h"

class Text;

template <class T>
class RewardWindow : public BaseWindowWrapper<T> {
public:
    Ref<Button> btnClose;     // "bg/btnClose"
    Ref<Button> btnFunction;  // "bg/Btn_vedio": watch the advertisement

    void InitCtrl() override {
        btnClose = Util::GetChildControl<Button>(this->node(), "bg/btnClose");
        btnFunction = Util::GetChildControl<Button>(this->node(), "bg/Btn_vedio");
    }
    void InitMsg() override {
        if (btnClose) btnClose->onClick().AddListener(UiAction<>(this, &RewardWindow::OnBtnClose), subscriptions);
        if (btnFunction) btnFunction->onClick().AddListener(UiAction<>(this, &RewardWindow::ADClick), subscriptions);
    }
    void ClearMsg() override { subscriptions.RemoveAll(); }
    void OnBtnClose() { WindowMgr::Instance().CloseWindow<T>(); }
    void ADClick() {
        ShowRewardOrTip(Placement(), [this] { SuccessAD(); });
    }
    // Grants the benefit, then closes; run by the ads facade after the reward.
    virtual void SuccessAD() = 0;

protected:
    virtual std::string Placement() const = 0;

private:
    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};

class SpeedWindow : public RewardWindow<SpeedWindow> {
public:
    // The boost runs Tuning::speedBoostSeconds (150 s).
    void SuccessAD() override;

protected:
    std::string Placement() const override { return "DoubleSpeed"; }
};

class BoostWindow : public RewardWindow<BoostWindow> {
public:
    // The boost runs Tuning::doubleBoostSeconds (150 s).
    void SuccessAD() override;

protected:
    std::string Placement() const override { return "DoubleMoney"; }
};

class IncomeWindow : public RewardWindow<IncomeWindow> {
public:
    double money = 0;    // the sum offered; the fly reward sets it before opening
    Ref<Text> txtMoney;  // "bg/box_bg/Text"

    void InitCtrl() override;
    void OnPreOpen() override;
    void SuccessAD() override;

protected:
    std::string Placement() const override { return "Income"; }
};
