#pragma once
// The two ends of the framework's pointer relay. A forwarder sits on a
// full-screen touch area and turns its press, drag and release into the bus
// messages CtrlDown, CtrlDrag and CtrlUp, each carrying the event data; a
// receiver listens to those messages and keeps the pointer's last position.
// The two never hold each other, so any number of receivers can follow one
// touch area, and the area can be switched off with EventTriggerEnable.

#include <glm/vec3.hpp>

#include "core/Send.h"
#include "platform/scene/Object.h"
#include "platform/ui/EventTrigger.h"

class Image;

class BaseEventTriggerSend : public Lifetime {
public:
    Ref<EventTrigger> imgCtrl;  // the touch area's event trigger
    Ref<Image> img;             // the canvas image on the same node, whose hits the area takes

    explicit BaseEventTriggerSend(EventTrigger* imgCtrl);
    virtual ~BaseEventTriggerSend() = default;

    virtual void InitMsg();
    virtual void ClearMsg();
    virtual void OnDrag(BaseEventData& eventData);
    virtual void OnPointUp(BaseEventData& eventData);
    virtual void OnPointDown(BaseEventData& eventData);
    // objs[0] (bool): whether the touch area takes pointer hits or lets them through.
    virtual void OnEventTriggerEnable(const Args& objs);

private:
    Subscriptions subscriptions;  // the touch area's entries and the bus, removed by ClearMsg
};

class BaseEventTriggerGet : public Lifetime {
public:
    glm::vec3 point{0};  // the pointer's last screen position in pixels, z = 0

    virtual ~BaseEventTriggerGet() = default;

    // Listens for as long as the receiver lives.
    virtual void InitMsg();
    virtual void OnCtrlUp(const Args& objs);
    virtual void OnCtrlDown(const Args& objs);
    virtual void OnCtrlDrag(const Args& objs);

private:
    void TakePoint(const Args& objs);

    Subscriptions subscriptions;  // the bus, removed with the receiver
};
