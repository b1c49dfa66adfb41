#pragma once
// The data of UI pointer and selection events, and the handler interfaces
// that components implement to receive them. The event system calls a
// handler only on an enabled component of an active node.
//
//   enter / exit    the pointer comes over / leaves the node or a descendant
//   down            pressed on the node's graphic (or one below that handles nothing)
//   up              released, sent to the node that took the down
//   click           released over the same node that took the down
//   drag            moved while pressed, sent to the node that takes drags
//   select/deselect the node becomes / stops being the selected object

#include <glm/glm.hpp>

#include "platform/scene/Object.h"

class Node;

struct BaseEventData {
    virtual ~BaseEventData() = default;
    Ref<Node> selectedObject;  // the selection when the event was sent
};

struct PointerEventData : BaseEventData {
    int pointerId = 0;      // Input::kMousePointerId or a finger
    glm::vec2 position{0};  // screen pixels, origin bottom left
    glm::vec2 delta{0};     // since the last pointer step
    glm::vec2 pressPosition{0};
    Ref<Node> pointerCurrentRaycast;  // the node of the front-most graphic under the pointer
    Ref<Node> pointerEnter;           // the node the pointer last entered
    Ref<Node> pointerPress;           // the node that took the down
    Ref<Node> rawPointerPress;        // the node hit by the down
    Ref<Node> pointerDrag;            // the node that takes drags
    bool eligibleForClick = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
