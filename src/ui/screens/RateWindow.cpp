/*
 * Offers to rate the game and records that the offer was made. InitCtrl must run before the window
 * opens, because LoadData fills in the save key that set_IsShow writes under.
 */
#include "ui/screens/RateWindow.h"

#include "Orvel/util/Util.h"
#include "core/ToolMgr.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "save/LocalSave.h"
#include "ui/base/WindowMgr.h"

void RateWindow::OpenThis() { WindowMgr::Instance().OpenWindow<RateWindow>(); }

void RateWindow::CloseThis() { WindowMgr::Instance().CloseWindow<RateWindow>(); }

void RateWindow::set_IsShow(bool value) {
    m_IsShow = value;
    LocalSave::SetBool(ISSHOW, value);
}

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<Button>(node(), "bg/Btn_no");
    btnNo = Util::GetChildControl<Button>(node(), "bg/Btn_yes");
    LoadData();
}

void RateWindow::LoadData() {
    ISSHOW = ISSHOW_;
    // A save without the key reads as not shown yet.
    m_IsShow = LocalSave::GetBool(ISSHOW, false);
}

void RateWindow::OnPreOpen() {
    // Stored on opening, not on an answer, so declining or quitting with the window open also
    // counts as having been asked.
    set_IsShow(true);
    Log::Info(m_IsShow ? "True" : "False");
}

void RateWindow::InitMsg() {
    if (btnYes) btnYes->onClick().AddListener(UiAction<>(this, &RateWindow::OnYesClick), subscriptions);
    if (btnNo) btnNo->onClick().AddListener(UiAction<>(this, &RateWindow::OnNoClick), subscriptions);
}

void RateWindow::ClearMsg() { subscriptions.RemoveAll(); }

void RateWindow::OnYesClick() {
    ToolMgr::ShowRate();
    CloseThis();
}

void RateWindow::OnNoClick() { CloseThis(); }
