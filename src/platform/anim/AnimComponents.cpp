/*
 * Ties the template name "Animator" to the component, applying both JSON fields through its
 * setters so that set_layers can build its per-layer tables.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterAnimComponents() {
    ComponentRegistry::Get()
        .Register<Animator>("Animator")
        .Field("speed", [](Animator& a, const nlohmann::json& v) { a.set_speed(JsonNumber<float>(v)); })
        .Field("layers",
               [](Animator& a, const nlohmann::json& v) { a.set_layers(v.get<std::vector<AnimatorLayer>>()); });
}
