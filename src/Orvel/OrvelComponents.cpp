/*
 * Ties the names that scene templates use to C++ component types and their members, with one
 * helper shared by both scale proxies.
 */
#include "Orvel/OrvelComponents.h"

#include "Orvel/combat/ShootMonoCtrl.h"
#include "Orvel/util/RotateProxy.h"
#include "Orvel/util/ScaleProxy.h"
#include "platform/scene/ComponentRegistry.h"

namespace {
// T must be ::ScaleProxy or derive from it, since the fields are its members. Returns the builder
// so that a caller can chain further fields, as with CanPlay.
template <class T>
ComponentTypeBuilder<T> RegisterScaleProxy(std::string name) {
    return ComponentRegistry::Get()
        .Register<T>(std::move(name))
        .Field("maxScale", &::ScaleProxy::maxScale)
        .Field("minScale", &::ScaleProxy::minScale)
        .Field("speed", &::ScaleProxy::speed)
        .Field("isScale", &::ScaleProxy::isScale);
}
}  // namespace

void RegisterOrvelComponents() {
    ComponentRegistry::Get().Register<RotateProxy>("RotateProxy").Field("speed", &RotateProxy::speed);
    RegisterScaleProxy<::ScaleProxy>("ScaleProxy");
    RegisterScaleProxy<Orvel::ScaleProxy>("Orvel.ScaleProxy").Field("CanPlay", &Orvel::ScaleProxy::CanPlay);
    ComponentRegistry::Get()
        .Register<Orvel::ShootMonoCtrl>("ShootMonoCtrl")
        .Field("Shoot", &Orvel::ShootMonoCtrl::Shoot);
}
