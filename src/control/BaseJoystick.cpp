/*
 * Finds the joystick's parts by child order and hands them to the movement controller during
 * construction; InitSizeDelta passes on the canvas size separately. Without a controller both skip
 * the hand-over.
 */
#include "control/BaseJoystick.h"

#include "control/BasePlayerMove.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/RectTransform.h"

BaseJoystick::BaseJoystick(BasePlayerMove* move, EventTrigger* imgCtrl, Node* transJoystick)
    : BaseEventTriggerSend(imgCtrl), basePlayerMove(move) {
    // A missing base makes the knob null as well. The nulls are still handed on, and the
    // controller's SetLocalXY skips them.
    In = transJoystick && transJoystick->childCount() > 0 ? transJoystick->GetChild(0) : nullptr;
    Out = In && In->childCount() > 0 ? In->GetChild(0) : nullptr;
    if (!Out) Log::Error("BaseJoystick: the joystick needs a base (child 0) holding a knob (its child 0)");
    if (!basePlayerMove) return;
    basePlayerMove->MouseControl = transJoystick;
    basePlayerMove->In = In ? In->GetComponent<RectTransform>() : nullptr;
    basePlayerMove->Out = Out ? Out->GetComponent<RectTransform>() : nullptr;
}

void BaseJoystick::InitSizeDelta(float x, float y) {
    if (!basePlayerMove) return;
    basePlayerMove->initwidth = x;
    basePlayerMove->initheight = y;
}
