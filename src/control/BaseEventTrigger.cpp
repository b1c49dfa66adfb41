/*
 * Passes pointer events from a touch area to receivers as an address inside the message arguments.
 * The forwarder's three handlers each send a pointer to the event data they were given; the
 * receiver's three handlers all end in TakePoint, which casts it back and copies the position.
 * Neither end hears anything until its InitMsg has run, as the constructor only looks up the
 * components. EventTriggerEnable runs the other way, from the bus to the touch area's image.
 */
#include "control/BaseEventTrigger.h"

#include "Orvel/util/Util.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"

BaseEventTriggerSend::BaseEventTriggerSend(EventTrigger* trigger) : imgCtrl(trigger) {
    if (trigger) img = trigger->node()->GetComponent<Image>();
}

void BaseEventTriggerSend::InitMsg() {
    Util::AddListener(imgCtrl.get(), EventTriggerType::Drag,
                      UiAction<BaseEventData&>(this, &BaseEventTriggerSend::OnDrag), subscriptions);
    Util::AddListener(imgCtrl.get(), EventTriggerType::PointerUp,
                      UiAction<BaseEventData&>(this, &BaseEventTriggerSend::OnPointUp), subscriptions);
    Util::AddListener(imgCtrl.get(), EventTriggerType::PointerDown,
                      UiAction<BaseEventData&>(this, &BaseEventTriggerSend::OnPointDown), subscriptions);
    Send::RegisterMsg(SendType::EventTriggerEnable, Listener(this, &BaseEventTriggerSend::OnEventTriggerEnable),
                      subscriptions);
}

// All four registrations of InitMsg share one list, so EventTriggerEnable is dropped too: the
// image keeps its last raycast setting until InitMsg runs again.
void BaseEventTriggerSend::ClearMsg() { subscriptions.RemoveAll(); }

void BaseEventTriggerSend::OnDrag(BaseEventData& eventData) { Send::SendMsg(SendType::CtrlDrag, {&eventData}); }
void BaseEventTriggerSend::OnPointUp(BaseEventData& eventData) { Send::SendMsg(SendType::CtrlUp, {&eventData}); }
void BaseEventTriggerSend::OnPointDown(BaseEventData& eventData) { Send::SendMsg(SendType::CtrlDown, {&eventData}); }

// The pointer form of any_cast yields null on another type instead of throwing, so an int 1 in
// objs[0] is warned about and ignored, not read as true.
void BaseEventTriggerSend::OnEventTriggerEnable(const Args& objs) {
    const bool* enable = objs.empty() ? nullptr : std::any_cast<bool>(&objs[0]);
    if (!enable) {
        Log::Warning("BaseEventTriggerSend: EventTriggerEnable carries no bool; the touch area stays as it is");
        return;
    }
    if (Image* image = img.get()) image->set_raycastTarget(*enable);
}

void BaseEventTriggerGet::InitMsg() {
    Send::RegisterMsg(SendType::CtrlUp, Listener(this, &BaseEventTriggerGet::OnCtrlUp), subscriptions);
    Send::RegisterMsg(SendType::CtrlDown, Listener(this, &BaseEventTriggerGet::OnCtrlDown), subscriptions);
    Send::RegisterMsg(SendType::CtrlDrag, Listener(this, &BaseEventTriggerGet::OnCtrlDrag), subscriptions);
}

void BaseEventTriggerGet::OnCtrlUp(const Args& objs) { TakePoint(objs); }
void BaseEventTriggerGet::OnCtrlDown(const Args& objs) { TakePoint(objs); }
void BaseEventTriggerGet::OnCtrlDrag(const Args& objs) { TakePoint(objs); }

// The cast matches only the exact type BaseEventData*; a PointerEventData* stored directly would
// be refused. The dynamic_cast then filters out events without a position.
void BaseEventTriggerGet::TakePoint(const Args& objs) {
    // The forwarder sends the event data it was given; a pointer event carries the position.
    BaseEventData* const* data = objs.empty() ? nullptr : std::any_cast<BaseEventData*>(&objs[0]);
    const auto* pointer = data ? dynamic_cast<const PointerEventData*>(*data) : nullptr;
    if (!pointer) {
        Log::Warning("BaseEventTriggerGet: a pointer message without pointer event data; the point stays");
        return;
    }
    point = glm::vec3(pointer->position, 0);
}
