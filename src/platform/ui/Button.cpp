/*
 * Turns pointer events into selection on press and listener calls on click, both only while the
 * button is interactable. One feedback function, shared by all buttons, runs before the listeners.
 */
#include "platform/ui/Button.h"

#include "platform/scene/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace {
std::function<void(Button&)>& ClickFeedback() {
    static std::function<void(Button&)> feedback;
    return feedback;
}
}  // namespace

void Button::SetClickFeedback(std::function<void(Button&)> feedback) { ClickFeedback() = std::move(feedback); }

bool Button::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(node());
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) EventSystem::SetSelectedGameObject(node());
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // The test matters because calling an empty std::function throws.
    if (const auto& feedback = ClickFeedback()) feedback(*this);
    m_onClick.Invoke();
}
