#include "platform/ui/Button.h"

#include "platform/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

bool Button::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::InteractableFor(node());
}

void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) EventSystem::SetSelectedGameObject(node());
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) m_onClick.Invoke();
}
