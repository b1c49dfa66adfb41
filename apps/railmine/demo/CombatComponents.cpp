/*
 * Tells the component registry the type names and field names under which the combat demo's
 * components can be set up from templates. The shooters go through one helper that adds their
 * common fields, and each then adds its own. The strings are what a template refers to, so
 * renaming one means changing the templates as well.
 */
#include "CombatComponents.h"

#include "DemoEnemyView.h"
#include "DemoShooters.h"
#include "platform/ComponentRegistry.h"

namespace {
// T must derive from DemoShootCtrl, since the fields are given as members of that base. The
// builder is returned so that the caller can chain further fields onto the same type.
template <class T>
ComponentTypeBuilder<T> RegisterShooter(std::string name) {
    return ComponentRegistry::Get()
        .Register<T>(std::move(name))
        .Field("interval", &DemoShootCtrl::interval)
        .Field("damage", &DemoShootCtrl::damage)
        .Field("targets", &DemoShootCtrl::targets);
}
}  // namespace

void RegisterCombatDemoComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<DemoEnemyView>("DemoEnemyView")
        .Field("health", &DemoEnemyView::health)
        .Field("barOffset", &DemoEnemyView::barOffset)
        .Field("respawnSeconds", &DemoEnemyView::respawnSeconds)
        .Field("spriteBar", &DemoEnemyView::spriteBar);
    RegisterShooter<ArrowShootCtrl>("ArrowShootCtrl")
        .Field("speed", &ArrowShootCtrl::speed)
        .Field("height", &ArrowShootCtrl::height)
        .Field("detLen", &ArrowShootCtrl::detLen);
    RegisterShooter<FireShootCtrl>("FireShootCtrl").Field("detLen", &FireShootCtrl::detLen);
    RegisterShooter<PoiShootCtrl>("PoiShootCtrl")
        .Field("radius", &PoiShootCtrl::radius)
        .Field("space", &PoiShootCtrl::space)
        .Field("duration", &PoiShootCtrl::duration);
    registry.Register<BulletLauncher>("BulletLauncher");
}
