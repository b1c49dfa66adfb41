/*
 * Ties the names used in scene templates to the component classes that they create.
 */
#include "ui/framework/UiFrameworkComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "ui/framework/AbleProxy.h"
#include "ui/framework/AniProxy.h"
#include "ui/framework/ButtonProxy.h"
#include "ui/framework/TriggerButtonProxy.h"
#include "ui/framework/TriggerProxy.h"
#include "ui/framework/ZetGraphicRaycaster.h"

void RegisterUiFrameworkComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<ButtonProxy>("ButtonProxy");
    registry.Register<AbleProxy>("AbleProxy");
    registry.Register<AniProxy>("AniProxy");
    registry.Register<TriggerButtonProxy>("TriggerButtonProxy");
    registry.Register<TriggerProxy>("TriggerProxy");
    registry.Register<TriggerProxyUpdate>("TriggerProxyUpdate");
    // Only these two members can be authored: canvas is taken from the node in Awake, and
    // m_RaycastResults is rewritten by queries. A template that leaves out ignoreReversedGraphics
    // keeps its default of true.
    registry.Register<ZetGraphicRaycaster>("ZetGraphicRaycaster")
        .Field("TargetCamera", &ZetGraphicRaycaster::TargetCamera)
        .Field("ignoreReversedGraphics", &ZetGraphicRaycaster::ignoreReversedGraphics);
}
