/*
 * Tells the component registry which effect components exist and which of their members a scene
 * template can set by name.
 */
#include "fx/FxComponents.h"

#include "fx/AnimText.h"
#include "fx/FxCoinProxy.h"
#include "fx/FxCtrl.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Text.h"

namespace {
// T must derive from FxCtrl, whose particleSystems member is bound here. The builder is returned
// so that the label types can chain their own field.
template <class T>
ComponentTypeBuilder<T> RegisterFx(std::string name) {
    return ComponentRegistry::Get().Register<T>(std::move(name)).Field("particleSystems", &FxCtrl::particleSystems);
}
}  // namespace

void RegisterFxComponents() {
    RegisterFx<FxCtrl>("FxCtrl");
    RegisterFx<FxCtrl_TextPro>("FxCtrl_TextPro").Field("text", &FxCtrl_TextPro::text);
    RegisterFx<FxCtrl_TextProUI>("FxCtrl_TextProUI").Field("text", &FxCtrl_TextProUI::text);
    ComponentRegistry& registry = ComponentRegistry::Get();
    // The image is not a field, since Init finds it on the node.
    registry.Register<FxCoinProxy>("FxCoinProxy").Field("speed", &FxCoinProxy::speed);
    registry.Register<AnimText>("AnimText")
        .Field("skipNumLimit", &AnimText::skipNumLimit)
        .Field("animTime", &AnimText::animTime)
        .Field("headStr", &AnimText::headStr);
}
