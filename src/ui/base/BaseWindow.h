#pragma once
// Base of every window: a component on the root node of a window template,
// next to its WindowInfo. WindowMgr drives the hooks; a window overrides the
// ones it needs. One open/close cycle runs, in order:
//
//   [creation, once: AddClose, InitCtrl]
//   OnPreOpen, InitMsg, node shown, open animation started, backdrop attached,
//   OnOpen (when the open animation ends; at once without one)
//   ... ClearMsg, OnPreClose, close animation,
//   OnClose (when the close animation ends: backdrop released, node hidden)
//
// A window that overrides OnClose calls BaseWindow::OnClose, or it is never hidden.
// Opening during a close animation cancels that close's OnClose, and closing
// during an open animation cancels that open's OnOpen. Animations run on real
// time, unaffected by the game's time scale.

#include <memory>
#include <string>

#include "platform/scene/Node.h"
#include "platform/services/TypeName.h"
#include "platform/tween/Tween.h"
#include "ui/base/MaskItemView.h"
#include "ui/base/WindowInfo.h"

class CanvasGroup;

class BaseWindow : public Component {
public:
    Ref<Node> emptyClose;                // the tap-outside-to-close layer, made on first need
    std::shared_ptr<MaskItemView> mask;  // the backdrop attached while open
    bool hasOpen = false;                // from the start of an open to the start of the next close
    Tween tweener;                       // the running open or close tween
    Ref<CanvasGroup> canvasGroup;        // alpha of the whole window

    // The WindowInfo on the window's node (one with the defaults is added when
    // the template has none).
    WindowInfo* windowInfo() const;
    // The key the window is known by: the bare name of its class.
    std::string WindowKey() const;

    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    // Asks the window manager to close this window; the outside-tap layer and
    // group closing come through here, so a window may refuse or defer.
    virtual void CloseWindow();

    void DoOpen();
    void DoClose(bool needPlay);

protected:
    // The creation step: the outside-tap layer, the controls, the alpha group.
    void Awake() override;

private:
    void AddClose();
    void ResetWindow();
    // Starts the open animation; true when there is none to wait for.
    bool PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void ReleaseMask();
    void KillTweens();

    mutable WindowInfo* m_windowInfo = nullptr;
    Tween m_alphaTweener;  // the alpha half of ScaleAndAlpha
};

// WindowMgr::Instance().GetWindow(key), for the wrapper below.
BaseWindow* GetWindowByKey(const std::string& key);

// The base of a concrete window class T: T::Instance() reaches the window,
// open or not, creating it hidden on first use (null when its template is
// missing or lacks the window component).
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    static T* Instance() {
        if (!instance_) instance_ = dynamic_cast<T*>(GetWindowByKey(TypeName<T>()));
        return instance_.get();
    }

private:
    static inline Ref<T> instance_;
};
