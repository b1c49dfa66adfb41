#pragma once
// Asks the player to rate the game, once: after the first railway upgrade on
// the first map. Opening it stores "ISSHOW".

#include <string>

#include "platform/scene/Delegate.h"
#include "platform/scene/Object.h"
#include "ui/base/BaseWindow.h"

class Button;

class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    // The node names are crossed: the rate action sits on "bg/Btn_no".
    Ref<Button> btnYes;  // "bg/Btn_no": rate now
    Ref<Button> btnNo;   // "bg/Btn_yes": not now
    std::string ISSHOW;
    const std::string ISSHOW_ = "ISSHOW";

    static void OpenThis();
    static void CloseThis();

    bool IsShow() const { return m_IsShow; }
    void set_IsShow(bool value);  // stores and saves

    void InitCtrl() override;
    void LoadData();
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnYesClick();
    void OnNoClick();

private:
    bool m_IsShow = false;
    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};
