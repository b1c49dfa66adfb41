#include "platform/ui/EventTrigger.h"

void EventTrigger::Execute(EventTriggerType type, BaseEventData& data) {
    // By index over the entries there were: a listener may add entries.
    const size_t count = m_triggers.size();
    for (size_t i = 0; i < count && i < m_triggers.size(); ++i) {
        if (m_triggers[i].eventID != type) continue;
        m_triggers[i].callback.DropFreed();
        const UiEvent<BaseEventData&> callback = m_triggers[i].callback;
        callback.Call(data);
    }
}
