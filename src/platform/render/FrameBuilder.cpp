#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiMesh.h"
#include "platform/scene/Scene.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shadow.h"

namespace {
// What a renderer without a material is drawn in.
constexpr glm::vec4 kNoMaterialColor{0.8f, 0.8f, 0.8f, 1};

// Particles fade out over the last part of their lives rather than blink out.
constexpr float kParticleFade = 0.3f;

glm::vec3 Column(const glm::mat4& m, int i) { return glm::vec3(m[i]); }

void AddWorldQuad(TriangleList& out, const glm::vec3& centre, const glm::vec3& halfRight, const glm::vec3& halfUp,
                  const AtlasRegion& region, const glm::vec4& color) {
    out.AddQuad({centre - halfRight - halfUp, centre - halfRight + halfUp, centre + halfRight + halfUp,
                 centre + halfRight - halfUp},
                {{region.uvMin.x, region.uvMax.y}, region.uvMin, {region.uvMax.x, region.uvMin.y}, region.uvMax}, color,
                region.page);
}

// Shadows and outlines as copies of the element shifted on screen, drawn under it.
template <class Draw>
void DrawWithEffects(const Node& node, float alpha, const ScreenAffine& toScreen, Draw draw) {
    for (const auto& component : node.components()) {
        const auto* shadow = dynamic_cast<const Shadow*>(component.get());
        if (!shadow || !shadow->enabled()) continue;
        const glm::vec2 d = shadow->effectDistance();
        const glm::vec4 color{glm::vec3(shadow->effectColor()), shadow->effectColor().w * alpha};
        if (dynamic_cast<const Outline*>(shadow)) {
            for (glm::vec2 corner :
                 {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)})
                draw(toScreen.Shifted(corner), glm::vec4(1), color);
        } else {
            draw(toScreen.Shifted(d), glm::vec4(1), color);
        }
    }
    draw(toScreen, glm::vec4(1, 1, 1, alpha), std::optional<glm::vec4>());
}

void AddLabel(TriangleList& out, const Text& label, const Rect& rect, const ScreenAffine& toScreen, float pixelsPerUnit,
              float alpha) {
    DrawWithEffects(*label.node(), alpha, toScreen,
                    [&](const ScreenAffine& at, const glm::vec4& tint, const std::optional<glm::vec4>& color) {
                        AddText(out, label, rect, at, pixelsPerUnit, tint, color);
                    });
}
}  // namespace

const RenderFrame& FrameBuilder::Build() {
    m_frame.screen = {Screen::width(), Screen::height()};
    m_frame.cameras.clear();
    m_frame.ui.Clear();
    for (Camera* camera : Scene::Current().FindAll<Camera>())
        if (camera->enabled()) AddCamera(*camera);
    AddWorldLabels();
    std::vector<Canvas*> canvases = Canvas::RootCanvasesFrontToBack();
    std::reverse(canvases.begin(), canvases.end());
    // World-space canvases belong to the level, under every screen-space one.
    std::stable_partition(canvases.begin(), canvases.end(),
                          [](const Canvas* c) { return c->renderMode() == CanvasRenderMode::WorldSpace; });
    for (const Canvas* canvas : canvases) AddCanvas(*canvas);
    return m_frame;
}

void FrameBuilder::AddCamera(const Camera& camera) {
    CameraPass& pass = m_frame.cameras.emplace_back();
    const glm::vec4 rect = camera.pixelRect();
    pass.viewport = glm::ivec4(glm::round(rect));
    pass.clearColor = camera.backgroundColor();
    pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass.toLight = glm::normalize(kToLight);
    pass.ambient = kAmbient;

    // Shapes wholly outside the camera's box are left out, small ones drawn coarse.
    const glm::mat4 worldToCamera = camera.worldToCameraMatrix();
    const float halfHeight = camera.orthographicSize(), halfWidth = halfHeight * camera.aspect();
    const float pixelsPerUnit = rect.w / (2 * std::max(halfHeight, 1e-3f));
    // One batch per mesh, detail and material, in the order first met.
    std::map<std::tuple<PrimitiveMesh, MeshDetail, const Material*>, size_t> batchOf;
    for (const PrimitiveRenderer* renderer : Scene::Current().FindAll<PrimitiveRenderer>()) {
        if (!renderer->enabled() || !camera.Sees(renderer->node()->layer())) continue;
        const glm::mat4& model = renderer->node()->localToWorld();
        // The unit shapes fit a sphere of radius sqrt(3) / 2 before scaling.
        const float radius = 0.87f * std::max({glm::length(Column(model, 0)), glm::length(Column(model, 1)),
                                               glm::length(Column(model, 2))});
        const glm::vec3 centre = glm::vec3(worldToCamera * model[3]);
        if (std::abs(centre.x) - radius > halfWidth || std::abs(centre.y) - radius > halfHeight ||
            centre.z + radius < camera.nearClipPlane() || centre.z - radius > camera.farClipPlane())
            continue;
        const MeshDetail detail =
            2 * radius * pixelsPerUnit < kCoarseBelowPixels ? MeshDetail::Coarse : MeshDetail::Full;
        const Material* material = renderer->sharedMaterial().get();
        auto [it, added] = batchOf.try_emplace({renderer->mesh(), detail, material}, pass.meshes.size());
        if (added) {
            MeshBatch& batch = pass.meshes.emplace_back();
            batch.mesh = renderer->mesh();
            batch.detail = detail;
            const glm::vec4 color = material ? material->color() : kNoMaterialColor;
            batch.transparent = color.w < 1;
            if (material && !material->texture().empty()) {
                batch.textured = true;
                batch.texture = TextureAtlas::Instance().Sprite(material->texture());
            }
        }
        MeshBatch& batch = pass.meshes[it->second];
        batch.instances.push_back({model, material ? material->color() : kNoMaterialColor});
    }
    std::stable_partition(pass.meshes.begin(), pass.meshes.end(), [](const MeshBatch& b) { return !b.transparent; });

    TextureAtlas& atlas = TextureAtlas::Instance();
    for (const SpriteRenderer* sprite : Scene::Current().FindAll<SpriteRenderer>()) {
        if (!sprite->enabled() || !camera.Sees(sprite->node()->layer())) continue;
        const glm::mat4& world = sprite->node()->localToWorld();
        const glm::vec4 tint = sprite->sharedMaterial() ? sprite->sharedMaterial()->color() : glm::vec4(1);
        const AtlasRegion& region = sprite->sprite().empty() ? atlas.White() : atlas.Sprite(sprite->sprite());
        AddWorldQuad(pass.sprites, glm::vec3(world[3]), Column(world, 0) * (sprite->size().x * 0.5f),
                     Column(world, 1) * (sprite->size().y * 0.5f), region, sprite->color() * tint);
    }

    const glm::mat4 cameraToWorld = glm::inverse(camera.worldToCameraMatrix());
    const glm::vec3 right = Column(cameraToWorld, 0), up = Column(cameraToWorld, 1);
    const AtlasRegion& dot = atlas.Dot();
    for (const ParticleSystem* system : Scene::Current().FindAll<ParticleSystem>()) {
        if (!system->enabled() || system->particles().empty() || !camera.Sees(system->node()->layer())) continue;
        const glm::mat4& world = system->node()->localToWorld();
        const float scale = glm::length(Column(world, 0));
        for (const Particle& p : system->particles()) {
            const float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 1;
            glm::vec4 color = p.color;
            color.w *= std::clamp(left / kParticleFade, 0.0f, 1.0f);
            const float half = p.size * scale * 0.5f;
            AddWorldQuad(pass.sprites, glm::vec3(world * glm::vec4(p.position, 1)), right * half, up * half, dot,
                         color);
        }
    }
}

void FrameBuilder::AddWorldLabels() {
    const Camera* camera = nullptr;
    for (Camera* c : Scene::Current().FindAll<Camera>())
        if (c->enabled()) {
            camera = c;
            break;
        }
    if (!camera) return;
    const float pixelsPerWorld = camera->pixelRect().w / (2 * std::max(camera->orthographicSize(), 1e-3f));
    const float pixelsPerUnit = pixelsPerWorld * kWorldLabelUnit;
    for (const Text* label : Scene::Current().FindAll<Text>()) {
        const Node& node = *label->node();
        if (!label->enabled() || Canvas::RootCanvasOf(&node) || !camera->Sees(node.layer())) continue;
        const auto* rect = node.GetComponent<RectTransform>();
        if (!rect) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(node.position());
        if (screen.z < camera->nearClipPlane() || screen.z > camera->farClipPlane()) continue;
        const glm::vec3 scale = node.lossyScale();
        const ScreenAffine toScreen{glm::vec2(screen), {pixelsPerUnit * scale.x, 0}, {0, pixelsPerUnit * scale.y}};
        AddLabel(m_frame.ui, *label, rect->rect(), toScreen, pixelsPerUnit, CanvasGroup::AlphaFor(&node));
    }
}

void FrameBuilder::AddCanvas(const Canvas& canvas) {
    const auto origin = canvas.CanvasToScreen({0, 0, 0});
    const auto x = canvas.CanvasToScreen({1, 0, 0});
    const auto y = canvas.CanvasToScreen({0, 1, 0});
    const auto z = canvas.CanvasToScreen({0, 0, 1});
    if (!origin || !x || !y || !z) return;
    const CanvasProjection projection{*origin, *x - *origin, *y - *origin, *z - *origin, glm::length(*x - *origin)};
    AddCanvasNode(*canvas.node(), glm::mat4(1), 1, projection);
}

void FrameBuilder::AddCanvasNode(const Node& node, const glm::mat4& canvasFromNode, float alpha,
                                 const CanvasProjection& projection) {
    for (const auto& component : node.components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->enabled())
            alpha *= group->alpha();
    if (alpha <= 0) return;
    const auto* rect = node.GetComponent<RectTransform>();
    if (rect) {
        const auto project = [&](const glm::vec3& v) {
            return projection.x * v.x + projection.y * v.y + projection.z * v.z;
        };
        const ScreenAffine toScreen{projection.origin + project(Column(canvasFromNode, 3)),
                                    project(Column(canvasFromNode, 0)), project(Column(canvasFromNode, 1))};
        for (const auto& component : node.components()) {
            if (!component->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                DrawWithEffects(
                    node, alpha, toScreen,
                    [&](const ScreenAffine& at, const glm::vec4& tint, const std::optional<glm::vec4>& color) {
                        AddImage(m_frame.ui, *image, rect->rect(), at, tint, color);
                    });
            } else if (const auto* label = dynamic_cast<const Text*>(component.get())) {
                AddLabel(m_frame.ui, *label, rect->rect(), toScreen, projection.pixelsPerUnit, alpha);
            }
        }
    }
    for (int i = 0; i < node.childCount(); ++i) {
        const Node& child = *node.GetChild(i);
        if (child.activeSelf() && !child.destroyPending())
            AddCanvasNode(child, canvasFromNode * LocalMatrix(child), alpha, projection);
    }
}
