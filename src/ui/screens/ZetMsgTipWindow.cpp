/*
 * Runs the toast as a timer followed by a coroutine. Update counts up to closeTime, triggers the
 * disappear animation and starts DelayClose, whose handle also marks the toast as closing and
 * keeps Update from counting meanwhile.
 */
#include "ui/screens/ZetMsgTipWindow.h"

#include "Orvel/util/Util.h"
#include "core/CoDelegator.h"
#include "platform/anim/Animator.h"
#include "platform/services/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/base/WindowMgr.h"

namespace {
constexpr float kDisappearSeconds = 0.5f;
}

void ZetMsgTipWindow::ShowTip(const std::string& titleStr, const Args& objs) {
    ZetMsgTipWindow* tip = Instance();
    if (tip) Util::SetTextFormat(tip->txtTitle.get(), titleStr, objs);
    WindowMgr::Instance().OpenWindow<ZetMsgTipWindow>();
}

void ZetMsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<Text>(node(), "Root/imgBG/txtTitle");
    m_anim = Util::GetChildControl<Animator>(node(), "Root/imgBG");
    btnClose = Util::GetChildControl<Button>(node(), "Root/btnClose");
}

void ZetMsgTipWindow::OnOpen() {
    if (m_anim) {
        // Enabling again starts the appear animation from its beginning.
        m_anim->ResetTrigger("Close");
        m_anim->set_enabled(false);
        m_anim->set_enabled(true);
    }
    // A close still pending from the message before would shut this one early, so it is stopped
    // and its handle emptied, which lets Update count again.
    if (coDelay) {
        CoDelegator::StopCoroutineEx(coDelay);
        coDelay = {};
    }
}

void ZetMsgTipWindow::InitMsg() {
    if (btnClose) btnClose->onClick().AddListener(UiAction<>(this, &ZetMsgTipWindow::OnCloseClick), subscriptions);
}

void ZetMsgTipWindow::ClearMsg() { subscriptions.RemoveAll(); }

void ZetMsgTipWindow::OnCloseClick() {
    // Filling the timer sends the click through Update's own ending, animation included. Once the
    // toast is closing, a click changes nothing.
    if (!coDelay) curTime = closeTime;
}

void ZetMsgTipWindow::Update() {
    if (coDelay) return;
    curTime += Time::deltaTime();
    if (curTime < closeTime) return;
    curTime = 0;
    if (m_anim) m_anim->SetTrigger("Close");
    coDelay = CoDelegator::Coroutine(DelayClose());
}

Routine ZetMsgTipWindow::DelayClose() {
    co_await WaitForSeconds{kDisappearSeconds};
    WindowMgr::Instance().CloseWindow<ZetMsgTipWindow>();
    coDelay = {};
}
