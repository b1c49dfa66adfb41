#pragma once
// A clickable control: a click (press and release over it) calls its click
// listeners when the button is interactable, its component enabled, and no
// CanvasGroup above it stops interaction. Pressing it selects it.
//
//   btnUp->onClick().AddListener(UiAction<>(this, &DragonsWindow::OnBtnUpClick));

#include <functional>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

class Button : public Component, public IPointerDownHandler, public IPointerClickHandler, public ISelectHandler {
public:
    UiEvent<>& onClick() { return m_onClick; }
    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    // interactable, enabled and active, and allowed by every group above.
    bool IsInteractable() const;
    // What every click of every button does before its listeners run (the
    // game's tap sound and press response), so no window wires it itself.
    // An empty function clears it.
    static void SetClickFeedback(std::function<void(Button&)> feedback);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    // Makes the button a selection target, so pressing it again keeps it selected.
    void OnSelect(BaseEventData&) override {}

private:
    UiEvent<> m_onClick;
    bool m_interactable = true;
};
