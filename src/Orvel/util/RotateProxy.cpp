/*
 * Turns the node each frame by `speed` times the frame time, multiplied on the right so axes stay
 * local.
 */
#include "Orvel/util/RotateProxy.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"

void RotateProxy::Start() { DeclarePresentation(node()->GetComponentsInChildren<Collider>(true).empty()); }

void RotateProxy::Update() {
    node()->set_localRotation(node()->localRotation() * QuatFromEuler(speed * Time::deltaTime()));
}
