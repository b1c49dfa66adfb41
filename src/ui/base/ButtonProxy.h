#pragma once
// Relays the UI pointer and selection events of its node's graphic to
// assignable actions, for objects that are not components themselves. An
// action left empty means nobody listens.

#include <functional>

#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"

class ButtonProxy : public Component,
                    public IPointerEnterHandler,
                    public IPointerExitHandler,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public ISelectHandler,
                    public IDeselectHandler {
public:
    std::function<void(PointerEventData&)> MouseEnterAction;
    std::function<void(PointerEventData&)> MouseExitAction;
    std::function<void(PointerEventData&)> MouseDownAction;
    std::function<void(PointerEventData&)> MouseUpAction;
    std::function<void(BaseEventData&)> MouseSelectAction;
    std::function<void(BaseEventData&)> MouseDeselectAction;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
};
