#include "Orvel/util/RotateProxy.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Time.h"

void RotateProxy::Start() { m_onlySeen = node()->GetComponentsInChildren<Collider>(true).empty(); }

void RotateProxy::Update() {
    if (m_onlySeen && !Visuals::shown()) return;
    node()->set_localRotation(node()->localRotation() * QuatFromEuler(speed * Time::deltaTime()));
}
