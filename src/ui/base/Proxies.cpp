// The small relays: each forwards one engine event to its action, if set.

#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "ui/base/AbleProxy.h"
#include "ui/base/AniProxy.h"
#include "ui/base/ButtonProxy.h"
#include "ui/base/TriggerProxy.h"

namespace {
// Calling an empty std::function throws, so an action nobody set is skipped here. Arguments are
// forwarded as they came: a handler gets the caller's own event data, and changes it makes are
// seen by the caller.
template <class Action, class... Args>
void Run(const Action& action, Args&&... args) {
    if (action) action(std::forward<Args>(args)...);
}
}  // namespace

void ButtonProxy::OnPointerEnter(PointerEventData& eventData) { Run(MouseEnterAction, eventData); }
void ButtonProxy::OnPointerExit(PointerEventData& eventData) { Run(MouseExitAction, eventData); }
void ButtonProxy::OnPointerDown(PointerEventData& eventData) { Run(MouseDownAction, eventData); }
void ButtonProxy::OnPointerUp(PointerEventData& eventData) { Run(MouseUpAction, eventData); }
void ButtonProxy::OnSelect(BaseEventData& eventData) { Run(MouseSelectAction, eventData); }
void ButtonProxy::OnDeselect(BaseEventData& eventData) { Run(MouseDeselectAction, eventData); }

// An event that arrives before its action is assigned is dropped, not replayed later.
void AbleProxy::OnEnable() { Run(EnableAction); }
void AbleProxy::OnDisable() { Run(DisableAction); }

void AniProxy::AniTrigger(const std::string& str) { Run(AniAction, str); }

// `other` is read before Run tests the action, so it must not be null even when nobody listens.
void TriggerProxy::OnTriggerEnter(Collider* other) { Run(EnterAction, other->node()); }
void TriggerProxy::OnTriggerExit(Collider* other) { Run(ExitAction, other->node()); }

void TriggerProxyUpdate::Update() { Run(UpdateAction); }
