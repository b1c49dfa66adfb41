#include "Orvel/util/RotateProxy.h"

#include "platform/Node.h"
#include "platform/Time.h"

void RotateProxy::Update() {
    node()->set_localRotation(node()->localRotation() * QuatFromEuler(speed * Time::deltaTime()));
}
