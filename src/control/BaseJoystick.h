#pragma once
// The joystick's touch area: forwards the pointer to the bus (see
// BaseEventTriggerSend) and hands its base and knob to the controller that
// draws them. The joystick node holds the base as child 0, the base holds the
// knob as child 0.

#include "control/BaseEventTrigger.h"

class BasePlayerMove;
class Node;

class BaseJoystick : public BaseEventTriggerSend {
public:
    BasePlayerMove* basePlayerMove;
    Ref<Node> In;   // the base
    Ref<Node> Out;  // the knob

    BaseJoystick(BasePlayerMove* basePlayerMove, EventTrigger* imgCtrl, Node* transJoystick);

    // The joystick canvas's size, which screen pixels are mapped onto.
    void InitSizeDelta(float x, float y);
};
