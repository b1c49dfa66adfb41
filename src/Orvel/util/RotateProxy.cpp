/*
 * Composes a small frame-time turn onto the node's rotation; the collider check runs once, so
 * colliders added later change nothing.
 */
#include "Orvel/util/RotateProxy.h"

#include "platform/Node.h"
#include "platform/Time.h"
#include "platform/Visuals.h"
#include "platform/physics/Collider.h"

void RotateProxy::Start() { m_onlySeen = node()->GetComponentsInChildren<Collider>(true).empty(); }

void RotateProxy::Update() {
    if (m_onlySeen && !Visuals::shown()) return;
    node()->set_localRotation(node()->localRotation() * QuatFromEuler(speed * Time::deltaTime()));
}
