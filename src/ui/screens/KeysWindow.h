#pragma once
// The list of keys (GameKeys), shown and put away by "?": "bg/btnClose",
// and "bg/Keys/Keys" and "bg/Keys/What", its two columns, side by side.

#include "platform/scene/Delegate.h"
#include "ui/base/BaseWindow.h"

class Button;

class KeysWindow : public BaseWindowWrapper<KeysWindow> {
public:
    Ref<Button> btnClose;

    // Fills the two columns of a window that shows the list ("bg/Keys/...").
    static void FillList(Node* window);

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnCloseClick();

private:
    Subscriptions subscriptions;
};
