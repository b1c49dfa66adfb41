/*
 * Fills the component registry with the types a scene template can name, giving each one a table
 * of field names and the code that writes a JSON value into the component. Plain values are
 * converted and handed straight to a setter or member. Names go through the helpers first, which
 * turn them into a loaded material, a checked sprite path or a layer mask. A name the helpers
 * cannot resolve throws std::runtime_error with that name in the message, before the component's
 * setter runs.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/LayerMask.h"

namespace {
using json = nlohmann::json;

// The lookup is finished before the setter is called, so a failed load leaves the renderer with
// the material it had.
void SetMaterial(Renderer& renderer, const json& value) {
    const auto path = value.get<std::string>();
    auto material = Material::Load(path);
    if (!material) throw std::runtime_error("no material \"" + path + "\"");
    renderer.set_sharedMaterial(std::move(material));
}

std::string SpritePath(const json& value) {
    auto path = value.get<std::string>();
    // An empty path skips the check, because a SpriteRenderer without a sprite draws its plain
    // colour.
    if (!path.empty() && !Resources::Exists(path, ResourceType::Sprite))
        throw std::runtime_error("no sprite \"" + path + "\"");
    return path;
}

// A mask as a number, or as the names of the layers it draws.
int CullingMask(const json& value) {
    // An integer is taken as the finished mask, bit for bit, so -1 sets every bit.
    if (value.is_number_integer()) return value.get<int>();
    int mask = 0;
    // Iterating a JSON scalar yields the value itself once, so a single name works without an
    // array. An empty array leaves the mask at 0, no layers.
    for (const auto& name : value) {
        const int layer = LayerMask::NameToLayer(name.get<std::string>());
        // A negative index must not reach the shift below, where it would be undefined behaviour.
        if (layer < 0) throw std::runtime_error("no layer \"" + name.get<std::string>() + "\"");
        // Layers 0 and 3 give 1 | 8 = 9; naming a layer twice changes nothing.
        mask |= 1 << layer;
    }
    return mask;
}

// Holds the fields both mesh renderer types share, so a field added here reaches both. T needs
// set_mesh and must derive from Renderer, which SetMaterial takes.
template <class T>
ComponentTypeBuilder<T> RegisterMeshRenderer(std::string name) {
    return ComponentRegistry::Get()
        .Register<T>(std::move(name))
        .Field("mesh", [](T& r, const json& v) { r.set_mesh(v.get<PrimitiveMesh>()); })
        .Field("material", [](T& r, const json& v) { SetMaterial(r, v); });
}
}  // namespace

void RegisterRenderComponents() {
    ComponentRegistry::Get()
        .Register<Camera>("Camera")
        .Field("orthographicSize", [](Camera& c, const json& v) { c.set_orthographicSize(JsonNumber<float>(v)); })
        .Field("nearClipPlane", [](Camera& c, const json& v) { c.set_nearClipPlane(JsonNumber<float>(v)); })
        .Field("farClipPlane", [](Camera& c, const json& v) { c.set_farClipPlane(JsonNumber<float>(v)); })
        .Field("rect", [](Camera& c, const json& v) { c.set_rect(v.get<glm::vec4>()); })
        .Field("backgroundColor", [](Camera& c, const json& v) { c.set_backgroundColor(v.get<glm::vec4>()); })
        .Field("cullingMask", [](Camera& c, const json& v) { c.set_cullingMask(CullingMask(v)); });
    RegisterMeshRenderer<MeshRenderer>("MeshRenderer");
    RegisterMeshRenderer<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Get()
        .Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", [](SpriteRenderer& r, const json& v) { r.set_sprite(SpritePath(v)); })
        .Field("color", [](SpriteRenderer& r, const json& v) { r.set_color(v.get<glm::vec4>()); })
        .Field("size", [](SpriteRenderer& r, const json& v) { r.set_size(v.get<glm::vec2>()); })
        .Field("material", [](SpriteRenderer& r, const json& v) { SetMaterial(r, v); });
    ComponentRegistry::Get()
        .Register<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("rate", &ParticleSystem::rate)
        .Field("burst", &ParticleSystem::burst)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("color", &ParticleSystem::color)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle);
}
