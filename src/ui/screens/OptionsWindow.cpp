/*
 * Shows and flips the sound and reduced-motion settings, and gives template buttons a way to open
 * a window by key. The panel keeps no copy of either setting: a click changes the owner, SoundMgr
 * or PlayerOptions, and Refresh then redraws both switches from what the owners report.
 * OpenWindowButton is independent of the panel and shares only the AddClick helper.
 */
#include "ui/screens/OptionsWindow.h"

#include "Orvel/util/Util.h"
#include "fx/SoundMgr.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/KeysWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/PlayerOptions.h"

namespace {
// A switch's face: green "On" or grey "Off".
void ShowSwitch(Button* button, bool on) {
    if (!button) return;
    if (auto* face = button->node()->GetComponent<Image>())
        face->set_sprite(on ? "Atlas/UI/button_green" : "Atlas/UI/button_grey");
    if (auto* label = Util::GetChildControl<Text>(button->node(), "Text")) label->set_text(on ? "On" : "Off");
}

void AddClick(Button* button, const UiAction<>& action, Subscriptions& subscriptions) {
    // A missing button is skipped, so a template without one of the controls still gets its other
    // clicks.
    if (button) button->onClick().AddListener(action, subscriptions);
}
}  // namespace

void OptionsWindow::InitCtrl() {
    btnClose = Util::GetChildControl<Button>(node(), "bg/btnClose");
    btnSound = Util::GetChildControl<Button>(node(), "bg/Sound/Btn");
    btnMotion = Util::GetChildControl<Button>(node(), "bg/Motion/Btn");
    KeysWindow::FillList(node());
}

void OptionsWindow::InitMsg() {
    AddClick(btnClose.get(), UiAction<>(this, &OptionsWindow::OnCloseClick), subscriptions);
    AddClick(btnSound.get(), UiAction<>(this, &OptionsWindow::OnSoundClick), subscriptions);
    AddClick(btnMotion.get(), UiAction<>(this, &OptionsWindow::OnMotionClick), subscriptions);
}

void OptionsWindow::ClearMsg() { subscriptions.RemoveAll(); }

void OptionsWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<OptionsWindow>(); }

// The main screen's own switch, so that its speaker shows the change too.
void OptionsWindow::OnSoundClick() {
    // Only one branch may run: flipping the mute here as well as through the main screen would
    // cancel the change.
    if (MainWindow* main = MainWindow::Instance())
        main->OnSoundClick();
    else if (SoundMgr* sound = SoundMgr::Instance())
        sound->SetMuted(!sound->muted());
    Refresh();
}

void OptionsWindow::OnMotionClick() {
    PlayerOptions::SetReducedMotion(!PlayerOptions::reducedMotion());
    Refresh();
}

void OptionsWindow::Refresh() {
    const SoundMgr* sound = SoundMgr::Instance();
    // The switch shows sound, while SoundMgr stores mute, hence the negation. Without a SoundMgr
    // it reads On.
    ShowSwitch(btnSound.get(), !(sound && sound->muted()));
    ShowSwitch(btnMotion.get(), PlayerOptions::reducedMotion());
}

void OpenWindowButton::Open() {
    // An empty key means the template named no window, and the click does nothing.
    if (!window.empty()) WindowMgr::Instance().OpenWindow(window);
}

void OpenWindowButton::OnEnable() {
    // Subscribed on every enable and removed on every disable, so a button shown again does not
    // open its window twice per click.
    AddClick(node()->GetComponent<Button>(), UiAction<>(this, &OpenWindowButton::Open), subscriptions);
}

void OpenWindowButton::OnDisable() { subscriptions.RemoveAll(); }
