#pragma once
// The toast: a short message that shows for closeTime seconds, plays its
// disappear animation (trigger "Close") for half a second and closes. A new
// message while one shows replaces its text without restarting the timer;
// the close button cuts the showing short.
//
//   ZetMsgTipWindow::ShowTip("Please wait, AD not ready");
//   ZetMsgTipWindow::ShowTip("Reached {0}!", {std::string("Desert")});

#include <string>

#include "core/Send.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "ui/base/BaseWindow.h"

class Animator;
class Button;
class Text;

class ZetMsgTipWindow : public BaseWindowWrapper<ZetMsgTipWindow> {
public:
    Ref<Text> txtTitle;    // "Root/imgBG/txtTitle"
    Ref<Animator> m_anim;  // on "Root/imgBG"
    Ref<Button> btnClose;  // "Root/btnClose"
    float curTime = 0;
    float closeTime = 1.5f;
    RoutineHandle coDelay;  // the pending close, once the showing is over

    // Sets the text ("{0}" ... filled from `objs`) and opens the toast.
    static void ShowTip(const std::string& titleStr, const Args& objs = NoArgs());
    static void ShowNoAdTip() { ShowTip("No Ad Ready!"); }

    void InitCtrl() override;
    void OnPreOpen() override { curTime = 0; }
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnCloseClick();

protected:
    void Update() override;

private:
    Routine DelayClose();

    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};
