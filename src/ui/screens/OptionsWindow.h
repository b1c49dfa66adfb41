#pragma once
// The game's settings panel, opened by the gear on the main screen
// ("bg/Btn_settings"): sound on or off (the same switch as the main screen's
// speaker), reduced motion (PlayerOptions), and the list of keys. It changes
// no rule. Controls: "bg/btnClose", "bg/Sound/Btn" and "bg/Motion/Btn" (each
// with a "Text" that says On or Off), "bg/Keys/Keys" and "bg/Keys/What" (the
// two columns of the keys list).

#include <string>

#include "platform/scene/Delegate.h"
#include "ui/base/BaseWindow.h"

class Button;
class Image;
class Text;

class OptionsWindow : public BaseWindowWrapper<OptionsWindow> {
public:
    Ref<Button> btnClose;
    Ref<Button> btnSound;
    Ref<Button> btnMotion;

    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void InitMsg() override;
    void ClearMsg() override;

    void OnCloseClick();
    void OnSoundClick();
    void OnMotionClick();
    // Both switches as they stand.
    void Refresh();

private:
    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};

// A button that opens a window by its key ("window" in the template), as the
// main screen's gear opens the settings.
class OpenWindowButton : public Component {
public:
    std::string window;

    void Open();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions;
};
