/*
 * Registers two component types under the names templates use, and exposes ani as the only
 * settable field.
 */
#include "control/ControlComponents.h"

#include "control/BasePlayerCtrl.h"
#include "control/SnakeHeader.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterControlComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<BasePlayerCtrl>("BasePlayerCtrl").Field("ani", &BasePlayerCtrl::ani);
    registry.Register<SnakeBody>("SnakeBody");
}
