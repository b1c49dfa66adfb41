/*
 * Makes each collider class creatable by name, the shared fields added by one template and the
 * shape's own chained on after it.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"

namespace {
// The casts turn pointers to Collider's members into pointers to members of T, so the inherited
// fields are registered as the concrete class's own.
template <class T>
ComponentTypeBuilder<T> RegisterCollider(std::string name) {
    return ComponentRegistry::Get()
        .Register<T>(std::move(name))
        .Field("center", static_cast<glm::vec3 T::*>(&Collider::center))
        .Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
}
}  // namespace

void RegisterPhysicsComponents() {
    RegisterCollider<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius);
    RegisterCollider<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size);
    RegisterCollider<CharacterController>("CharacterController")
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height);
}
