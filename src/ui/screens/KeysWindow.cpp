/*
 * Puts the key list into two labels side by side and closes the window on a tap of its button, a
 * click subscribed from InitMsg to ClearMsg.
 */
#include "ui/screens/KeysWindow.h"

#include "Orvel/util/Util.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/GameKeys.h"

// Each label is looked up on its own, so a window that lacks one still gets the other column.
void KeysWindow::FillList(Node* window) {
    if (auto* keys = Util::GetChildControl<Text>(window, "bg/Keys/Keys")) keys->set_text(GameKeys::KeysColumn());
    if (auto* what = Util::GetChildControl<Text>(window, "bg/Keys/What")) what->set_text(GameKeys::WhatColumn());
}

void KeysWindow::InitCtrl() {
    btnClose = Util::GetChildControl<Button>(node(), "bg/btnClose");
    FillList(node());
}

void KeysWindow::InitMsg() {
    if (btnClose) btnClose->onClick().AddListener(UiAction<>(this, &KeysWindow::OnCloseClick), subscriptions);
}

void KeysWindow::ClearMsg() { subscriptions.RemoveAll(); }

void KeysWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<KeysWindow>(); }
