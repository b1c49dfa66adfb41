#pragma once
// Forwards the pointer and selection events of its node to listeners kept in
// entries by event type, for code that is no component itself (a joystick's
// touch area, a forwarder built on a node). A listener gets the event data
// as BaseEventData; pointer events carry a PointerEventData.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Select = 6,
    Deselect = 7,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    struct Entry {
        EventTriggerType eventID;
        UiEvent<BaseEventData&> callback;
    };

    // Several entries may have the same type; each of them is called.
    std::vector<Entry>& triggers() { return m_triggers; }

    void OnPointerEnter(PointerEventData& data) override { Execute(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Execute(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Execute(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Execute(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Execute(EventTriggerType::PointerClick, data); }
    void OnDrag(PointerEventData& data) override { Execute(EventTriggerType::Drag, data); }
    void OnSelect(BaseEventData& data) override { Execute(EventTriggerType::Select, data); }
    void OnDeselect(BaseEventData& data) override { Execute(EventTriggerType::Deselect, data); }

private:
    void Execute(EventTriggerType type, BaseEventData& data);

    std::vector<Entry> m_triggers;
};
