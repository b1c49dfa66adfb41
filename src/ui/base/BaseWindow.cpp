/*
 * Runs a window through opening and closing. DoOpen and DoClose are guarded by `hasOpen` and call
 * the hooks in order; the last hook, OnOpen or OnClose, comes from the tween's completion, or
 * directly when there is no animation. Both directions share `tweener` and `m_alphaTweener`, and
 * each kills what is running before it starts, so a reversed window never gets the other
 * direction's late completion. The backdrop is held from DoOpen until OnClose releases it.
 */
#include "ui/base/BaseWindow.h"

#include "Orvel/util/Util.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/base/WindowMgr.h"

namespace {
const char* const kNotImplemented = "未实现";
}

WindowInfo* BaseWindow::windowInfo() const {
    // Looked up once and kept, which is why the pointer is mutable in a const method.
    if (!m_windowInfo) m_windowInfo = node()->GetOrAddComponent<WindowInfo>();
    return m_windowInfo;
}

// typeid sees the object's real class, so each subclass gets its own key without overriding
// anything.
std::string BaseWindow::WindowKey() const { return BareTypeName(typeid(*this)); }

void BaseWindow::Awake() {
    AddClose();
    // Runs before `canvasGroup` is set, so an InitCtrl override cannot use it yet.
    InitCtrl();
    canvasGroup = Util::AddMissingComponent<CanvasGroup>(node());
}

void BaseWindow::AddClose() {
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    Node* layer = WindowMgr::InstantiateOverlay("WindowClose", node());
    if (!layer) return;
    layer->set_layer(node()->layer());
    layer->set_name("EmptyClose");
    // Behind every control of the window, so only taps that miss them land here.
    layer->SetSiblingIndex(0);
    emptyClose = layer;
    if (auto* button = layer->GetComponent<Button>()) {
        // Listeners the layer came with are dropped, leaving CloseWindow as the one response. The
        // call is virtual, so a window's override is what runs.
        button->onClick().RemoveAllListeners();
        button->onClick().AddListener(UiAction<>(this, &BaseWindow::CloseWindow));
    }
}

void BaseWindow::OnClose() {
    ReleaseMask();
    node()->SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(WindowKey()); }

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    // Set before the hooks, so a DoOpen made from inside one of them returns at once.
    hasOpen = true;
    // A finished close animation leaves the window shrunk, faded or moved away; this puts it back
    // before it is shown.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    node()->SetActive(true);
    const bool nothingToWait = PlayOpenAnim();
    AddMask();
    if (!nothingToWait) return;
    OnOpen();
    if (windowInfo()->openAnimType == OpenAnimType::Custom) Log::Error(kNotImplemented);
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Cleared before the animation, not after it, so that DoOpen is accepted while the window is
    // still closing.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        // An open animation still running would otherwise open the closed window.
        KillTweens();
        OnClose();
    }
}

void BaseWindow::ResetWindow() {
    node()->set_localPosition(windowInfo()->openPos);
    node()->set_localScale(glm::vec3(1));
    if (canvasGroup) canvasGroup->set_alpha(1);
}

bool BaseWindow::PlayOpenAnim() {
    // Stops a close still under way, whose completion would hide the window just reopened.
    KillTweens();
    const WindowInfo& info = *windowInfo();
    auto opened = [this] {
        // The handle is cleared before OnOpen: an override that closes the window there starts a
        // new tween, which clearing afterwards would lose.
        tweener = Tween();
        OnOpen();
    };
    switch (info.openAnimType) {
        case OpenAnimType::Position:
            node()->set_localPosition(info.defaultPos);
            tweener = Tweens::LocalMove(node(), info.openPos, info.animTime).SetUnscaledTime().OnComplete(opened);
            return false;
        case OpenAnimType::Scale:
            node()->set_localScale(glm::vec3(0));
            tweener = Tweens::Scale(node(), 1.0f, info.animTime).SetUnscaledTime().OnComplete(opened);
            return false;
        case OpenAnimType::Alpha:
            canvasGroup->set_alpha(0);
            tweener = Tweens::Fade(canvasGroup.get(), 1, info.animTime).SetUnscaledTime().OnComplete(opened);
            return false;
        case OpenAnimType::ScaleAndAlpha:
            canvasGroup->set_alpha(0);
            node()->set_localScale(glm::vec3(0));
            tweener = Tweens::Scale(node(), 1.0f, info.animTime).SetUnscaledTime().OnComplete(opened);
            // Has no completion of its own; the scale half, of equal length, reports for both, so
            // OnOpen runs once.
            m_alphaTweener = Tweens::Fade(canvasGroup.get(), 1, info.animTime).SetUnscaledTime();
            return false;
        case OpenAnimType::None:
        case OpenAnimType::Custom: break;
    }
    return true;
}

void BaseWindow::PlayCloseAnim() {
    KillTweens();
    const WindowInfo& info = *windowInfo();
    auto closed = [this] {
        tweener = Tween();
        OnClose();
    };
    switch (info.closeAnimType) {
        case OpenAnimType::Position:
            // Starts from the open position even when the close interrupts an opening. The other
            // kinds set no starting value.
            node()->set_localPosition(info.openPos);
            tweener = Tweens::LocalMove(node(), info.defaultPos, info.animTime).SetUnscaledTime().OnComplete(closed);
            return;
        case OpenAnimType::Scale:
            tweener = Tweens::Scale(node(), 0.0f, info.animTime).SetUnscaledTime().OnComplete(closed);
            return;
        case OpenAnimType::Alpha:
            tweener = Tweens::Fade(canvasGroup.get(), 0, info.animTime).SetUnscaledTime().OnComplete(closed);
            return;
        case OpenAnimType::ScaleAndAlpha:
            tweener = Tweens::Scale(node(), 0.0f, info.animTime).SetUnscaledTime().OnComplete(closed);
            m_alphaTweener = Tweens::Fade(canvasGroup.get(), 0, info.animTime).SetUnscaledTime();
            return;
        case OpenAnimType::None:
        case OpenAnimType::Custom: break;
    }
    // None and Custom both end here and close at once; Custom also logs an error.
    OnClose();
    if (info.closeAnimType == OpenAnimType::Custom) Log::Error(kNotImplemented);
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    // A window reopened during its close animation still holds its backdrop, since OnClose never
    // ran. It goes back before another is asked for.
    ReleaseMask();
    mask = WindowMgr::Instance().GetMaskView(node());
}

void BaseWindow::ReleaseMask() {
    if (!mask) return;
    // Cleared before the pointer is dropped, as the hidden state is what marks the backdrop free.
    mask->ClearData();
    mask = nullptr;
}

void BaseWindow::KillTweens() {
    tweener.Kill();
    tweener = Tween();
    // The alpha half of a ScaleAndAlpha goes with its scale half, or a window
    // reopened during its fade-out would end up invisible.
    m_alphaTweener.Kill();
    m_alphaTweener = Tween();
}
