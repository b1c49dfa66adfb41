/*
 * Turns the live scene into the lists a frame is drawn from. Build fills one pass per camera:
 * AddCamera culls the shapes, collects them through BatchFor, has GroupBatches reorder them, then
 * adds sprites and after them particles as quads. The UI shares one list for the whole frame, in
 * which what is added later lies on top: world labels first, then canvases, walked from parent to
 * child. The result lives in m_frame, so the reference Build returns is overwritten by the next
 * Build. Batches travel between the passes and m_spareBatches so that their instance buffers are
 * reused.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiMesh.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Shadow.h"

namespace {
// What a renderer without a material is drawn in.
constexpr glm::vec4 kNoMaterialColor{0.8f, 0.8f, 0.8f, 1};

// Particles fade out over the last part of their lives rather than blink out.
constexpr float kParticleFade = 0.3f;

// For a transform, columns 0 to 2 are the node's axes with its scale in their lengths, and column
// 3 is its position.
glm::vec3 Column(const glm::mat4& m, int i) { return glm::vec3(m[i]); }

void AddWorldQuad(TriangleList& out, const glm::vec3& centre, const glm::vec3& halfRight, const glm::vec3& halfUp,
                  const AtlasRegion& region, const glm::vec4& color) {
    // Corners run bottom left, top left, top right, bottom right. The region's v grows downwards,
    // so the bottom corners take uvMax.y and the top ones uvMin.y; the two lists must keep the
    // same order.
    out.AddQuad({centre - halfRight - halfUp, centre - halfRight + halfUp, centre + halfRight + halfUp,
                 centre + halfRight - halfUp},
                {{region.uvMin.x, region.uvMax.y}, region.uvMin, {region.uvMax.x, region.uvMin.y}, region.uvMax}, color,
                region.page);
}

// Shadows and outlines as copies of the element shifted on screen, drawn under it.
template <class Draw>
void DrawWithEffects(const Node& node, float alpha, const ScreenAffine& toScreen, Draw draw) {
    // Each enabled effect calls `draw` with its own colour, into which the node's alpha is already
    // multiplied, and a tint of plain white: an effect alpha of 0.5 on a node at 0.5 gives 0.25.
    for (const auto& component : node.components()) {
        const auto* shadow = dynamic_cast<const Shadow*>(component.get());
        if (!shadow || !shadow->enabled()) continue;
        const glm::vec2 d = shadow->effectDistance();
        const glm::vec4 color{glm::vec3(shadow->effectColor()), shadow->effectColor().w * alpha};
        // An Outline is also found as a Shadow by the cast above, so it has to be told apart here:
        // it gets four copies, one to each diagonal, where a plain shadow gets one.
        if (dynamic_cast<const Outline*>(shadow)) {
            for (glm::vec2 corner :
                 {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)})
                draw(toScreen.Shifted(corner), glm::vec4(1), color);
        } else {
            draw(toScreen.Shifted(d), glm::vec4(1), color);
        }
    }
    // The element itself comes last so that it covers its copies. It passes no colour, only the
    // alpha in the tint.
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

// Passes are refilled in place, counted by `passes`, since cameras about to be destroyed take no
// slot. With two passes kept from the last frame and one camera now, slot 0 is refilled and slot 1
// is recycled and dropped.
const RenderFrame& FrameBuilder::Build() {
    m_frame.screen = {Screen::width(), Screen::height()};
    m_frame.ui.Clear();
    size_t passes = 0;
    for (const Camera* camera : Camera::allEnabled()) {
        if (camera->destroyPending()) continue;
        if (passes == m_frame.cameras.size()) m_frame.cameras.emplace_back();
        AddCamera(m_frame.cameras[passes++], *camera);
    }
    while (m_frame.cameras.size() > passes) {
        // Must come before pop_back, which would otherwise free the instance buffers along with
        // the pass.
        Recycle(m_frame.cameras.back());
        m_frame.cameras.pop_back();
    }
    // Runs before the canvases so that labels in the world end up beneath every canvas.
    AddWorldLabels();
    const std::vector<Canvas*> canvases = Canvas::RootCanvasesFrontToBack();
    // Back to front; the world-space canvases belong to the level, under every screen-space one.
    for (bool world : {true, false})
        for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
            if (((*it)->renderMode() == CanvasRenderMode::WorldSpace) == world) AddCanvas(**it);
    return m_frame;
}

// Clearing the instances keeps their capacity, and the move hands that buffer on to whichever
// batch is needed next, in this pass or another.
void FrameBuilder::Recycle(CameraPass& pass) {
    for (MeshBatch& batch : pass.meshes) {
        batch.instances.clear();
        m_spareBatches.push_back(std::move(batch));
    }
    pass.meshes.clear();
}

// Finds or makes the batch for a key. m_batchKeys holds indices into pass.meshes, so it is valid
// for one pass only and only until GroupBatches reorders the batches. The returned reference lasts
// until the next call, which may grow the vector.
MeshBatch& FrameBuilder::BatchFor(CameraPass& pass, PrimitiveMesh mesh, MeshDetail detail,
                                  const Material* material) {
    const auto order = [](const BatchKey& a, const BatchKey& b) {
        return std::tie(a.mesh, a.detail, a.material) < std::tie(b.mesh, b.detail, b.material);
    };
    // The batch index 0 is a filler: the order compares only mesh, detail and material.
    const BatchKey wanted{mesh, detail, material, 0};
    auto at = std::lower_bound(m_batchKeys.begin(), m_batchKeys.end(), wanted, order);
    // lower_bound gives the first key not less than the wanted one; if the wanted one is not less
    // either, the two are equal.
    if (at != m_batchKeys.end() && !order(wanted, *at)) return pass.meshes[at->batch];
    // The size is read before the batch is appended, so it is the index the new batch will have.
    m_batchKeys.insert(at, {mesh, detail, material, pass.meshes.size()});
    if (m_spareBatches.empty()) {
        pass.meshes.emplace_back();
    } else {
        // A spare arrives with its instances emptied by Recycle but its other fields still set
        // from its last use, hence the assignments below for both branches.
        pass.meshes.push_back(std::move(m_spareBatches.back()));
        m_spareBatches.pop_back();
    }
    MeshBatch& batch = pass.meshes.back();
    batch.mesh = mesh;
    batch.detail = detail;
    const glm::vec4 color = material ? material->color() : kNoMaterialColor;
    // Any alpha below 1 makes the batch transparent, which keeps it out of the grouping and puts
    // it after the opaque ones.
    batch.transparent = color.w < 1;
    batch.textured = material && !material->texture().empty();
    batch.texture = batch.textured ? TextureAtlas::Instance().Sprite(material->texture()) : AtlasRegion{};
    return batch;
}

// Example: batches A, T (transparent), B and A2, where A2 draws like A, get the ranks 0, 1, 2, 0
// and end up as A, A2, B, T. It must run after the pass's last BatchFor, as the indices in
// m_batchKeys no longer hold afterwards.
void FrameBuilder::GroupBatches(CameraPass& pass) {
    const std::vector<MeshBatch>& batches = pass.meshes;
    const size_t count = batches.size();
    // Each opaque batch ranks with the first that draws alike; transparent ones keep their place.
    m_rank.resize(count);
    for (size_t i = 0; i < count; ++i) {
        m_rank[i] = i;
        if (batches[i].transparent) continue;
        for (size_t j = 0; j < i; ++j)
            if (!batches[j].transparent && DrawAlike(batches[j], batches[i])) {
                m_rank[i] = m_rank[j];
                break;
            }
    }
    m_order.resize(count);
    std::iota(m_order.begin(), m_order.end(), size_t{0});
    // The index as last member of the tuple breaks ties, so batches of equal rank stay in the
    // order met although std::sort is not stable.
    std::sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) {
        return std::make_tuple(batches[a].transparent, m_rank[a], a) <
               std::make_tuple(batches[b].transparent, m_rank[b], b);
    });
    bool inOrder = true;
    for (size_t i = 0; i < count && inOrder; ++i) inOrder = m_order[i] == i;
    if (inOrder) return;
    m_grouped.clear();
    for (size_t i : m_order) m_grouped.push_back(std::move(pass.meshes[i]));
    // The swap leaves the moved-from batches in m_grouped; clearing drops them but keeps the
    // vector's room for the next pass.
    pass.meshes.swap(m_grouped);
    m_grouped.clear();
}

// Rebuilds one pass from nothing. The slot may hold the last frame's content, so its batches and
// sprites are emptied first.
void FrameBuilder::AddCamera(CameraPass& pass, const Camera& camera) {
    Recycle(pass);
    pass.sprites.Clear();
    const glm::vec4 rect = camera.pixelRect();
    pass.viewport = glm::ivec4(glm::round(rect));
    pass.clearColor = camera.backgroundColor();
    pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass.toLight = glm::normalize(kToLight);
    pass.ambient = kAmbient;

    // Shapes wholly outside the camera's box are left out, small ones drawn coarse.
    const glm::mat4 worldToCamera = camera.worldToCameraMatrix();
    const float halfHeight = camera.orthographicSize(), halfWidth = halfHeight * camera.aspect();
    // The view is 2 * halfHeight units high and rect.w pixels high: 720 pixels at an orthographic
    // size of 5 give 72 pixels per unit. The lower bound prevents a division by zero.
    const float pixelsPerUnit = rect.w / (2 * std::max(halfHeight, 1e-3f));
    // Keys left from the previous camera would point into another pass's batches.
    m_batchKeys.clear();
    for (const PrimitiveRenderer* renderer : PrimitiveRenderer::allEnabled()) {
        if (renderer->destroyPending() || !camera.Sees(renderer->node()->layer())) continue;
        const glm::mat4& model = renderer->node()->localToWorld();
        // The unit shapes fit a sphere of radius sqrt(3) / 2 before scaling.
        const float radius = 0.87f * std::max({glm::length(Column(model, 0)), glm::length(Column(model, 1)),
                                               glm::length(Column(model, 2))});
        // In camera space the box is aligned to the axes and z grows away from the camera, so each
        // side needs just one comparison with the radius. A sphere near a corner may be kept
        // though it is outside.
        const glm::vec3 centre = glm::vec3(worldToCamera * model[3]);
        if (std::abs(centre.x) - radius > halfWidth || std::abs(centre.y) - radius > halfHeight ||
            centre.z + radius < camera.nearClipPlane() || centre.z - radius > camera.farClipPlane())
            continue;
        // At 72 pixels per unit, a shape of scale 1 spans 2 * 0.87 * 72 = 125 pixels and is drawn
        // full; at scale 0.5 it spans 63 and is drawn coarse.
        const MeshDetail detail =
            2 * radius * pixelsPerUnit < kCoarseBelowPixels ? MeshDetail::Coarse : MeshDetail::Full;
        const Material* material = renderer->sharedMaterial().get();
        BatchFor(pass, renderer->mesh(), detail, material)
            .instances.push_back({model, material ? material->color() : kNoMaterialColor});
    }
    GroupBatches(pass);

    TextureAtlas& atlas = TextureAtlas::Instance();
    for (const SpriteRenderer* sprite : SpriteRenderer::allEnabled()) {
        if (sprite->destroyPending() || !camera.Sees(sprite->node()->layer())) continue;
        const glm::mat4& world = sprite->node()->localToWorld();
        const glm::vec4 tint = sprite->sharedMaterial() ? sprite->sharedMaterial()->color() : glm::vec4(1);
        // A renderer without a sprite path becomes a plain quad in its own colour, through the
        // atlas's white region.
        const AtlasRegion& region = sprite->sprite().empty() ? atlas.White() : atlas.Sprite(sprite->sprite());
        AddWorldQuad(pass.sprites, glm::vec3(world[3]), Column(world, 0) * (sprite->size().x * 0.5f),
                     Column(world, 1) * (sprite->size().y * 0.5f), region, sprite->color() * tint);
    }

    // The camera's own right and up axes in world space, used for the particles' quads so that
    // they face the camera however their node is turned.
    const glm::mat4 cameraToWorld = glm::inverse(camera.worldToCameraMatrix());
    const glm::vec3 right = Column(cameraToWorld, 0), up = Column(cameraToWorld, 1);
    const AtlasRegion& dot = atlas.Dot();
    for (const ParticleSystem* system : ParticleSystem::allEnabled()) {
        if (system->destroyPending() || system->particles().empty() || !camera.Sees(system->node()->layer()))
            continue;
        const glm::mat4& world = system->node()->localToWorld();
        // Particles are square, so one factor has to do: the length of the node's x axis.
        const float scale = glm::length(Column(world, 0));
        for (const Particle& p : system->particles()) {
            // The share of life left, from 1 to 0. With a lifetime of 5 and an age of 4.25 it is
            // 0.15, and 0.15 / 0.3 halves the alpha; above 0.3 the colour is unchanged.
            const float left = p.lifetime > 0 ? 1 - p.age / p.lifetime : 1;
            glm::vec4 color = p.color;
            color.w *= std::clamp(left / kParticleFade, 0.0f, 1.0f);
            const float half = p.size * scale * 0.5f;
            // Positions are local to the node, so live particles move along with it.
            AddWorldQuad(pass.sprites, glm::vec3(world * glm::vec4(p.position, 1)), right * half, up * half, dot,
                         color);
        }
    }
}

// Places labels that have no root canvas, projected through the first enabled camera not about to
// be destroyed. Without such a camera none are drawn.
void FrameBuilder::AddWorldLabels() {
    const Camera* camera = nullptr;
    for (const Camera* c : Camera::allEnabled())
        if (!c->destroyPending()) {
            camera = c;
            break;
        }
    if (!camera) return;
    const float pixelsPerWorld = camera->pixelRect().w / (2 * std::max(camera->orthographicSize(), 1e-3f));
    // At 72 pixels per world unit, a label unit is 72 * 0.03 = 2.16 pixels.
    const float pixelsPerUnit = pixelsPerWorld * kWorldLabelUnit;
    for (const Text* label : Text::allEnabled()) {
        const Node& node = *label->node();
        // Labels under a canvas are left to AddCanvasNode; taking them here as well would draw
        // them twice.
        if (label->destroyPending() || Canvas::RootCanvasOf(&node) || !camera->Sees(node.layer())) continue;
        const auto* rect = node.GetComponent<RectTransform>();
        if (!rect) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(node.position());
        if (screen.z < camera->nearClipPlane() || screen.z > camera->farClipPlane()) continue;
        const glm::vec3 scale = node.lossyScale();
        // The axes stay parallel to the screen's and take only the node's scale, so its rotation
        // has no effect on the label.
        const ScreenAffine toScreen{glm::vec2(screen), {pixelsPerUnit * scale.x, 0}, {0, pixelsPerUnit * scale.y}};
        // No walk from the root has gathered the alpha here, so it is asked for by node.
        AddLabel(m_frame.ui, *label, rect->rect(), toScreen, pixelsPerUnit, CanvasGroup::AlphaFor(&node));
    }
}

// Measures the canvas's mapping by projecting its origin and one unit along each axis. If the
// origin lands at (640, 360) and (1, 0, 0) at (642, 360), x is (2, 0) and pixelsPerUnit is 2. If
// one of the points has no projection, the whole canvas is left out.
void FrameBuilder::AddCanvas(const Canvas& canvas) {
    const auto origin = canvas.CanvasToScreen({0, 0, 0});
    const auto x = canvas.CanvasToScreen({1, 0, 0});
    const auto y = canvas.CanvasToScreen({0, 1, 0});
    const auto z = canvas.CanvasToScreen({0, 0, 1});
    if (!origin || !x || !y || !z) return;
    const CanvasProjection projection{*origin, *x - *origin, *y - *origin, *z - *origin, glm::length(*x - *origin)};
    // The root starts at identity because its node's space is the canvas space itself; its own
    // local matrix must not be applied again.
    AddCanvasNode(*canvas.node(), glm::mat4(1), 1, projection);
}

// Draws the node, then its children in order, so a child covers its parent and later siblings
// cover earlier ones. `alpha` comes in as the product of the groups above.
void FrameBuilder::AddCanvasNode(const Node& node, const glm::mat4& canvasFromNode, float alpha,
                                 const CanvasProjection& projection) {
    for (const auto& component : node.components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->enabled())
            alpha *= group->alpha();
    // Alpha is only multiplied on the way down, so nothing below could become visible again and
    // the subtree is skipped.
    if (alpha <= 0) return;
    const auto* rect = node.GetComponent<RectTransform>();
    if (rect) {
        const auto project = [&](const glm::vec3& v) {
            return projection.x * v.x + projection.y * v.y + projection.z * v.z;
        };
        // The node's position is a point and needs the origin added; its x and y axes are
        // directions and do not.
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
    // Reached for a node without a RectTransform as well: it draws nothing itself but still passes
    // on its transform and alpha.
    for (int i = 0; i < node.childCount(); ++i) {
        const Node& child = *node.GetChild(i);
        // activeSelf is enough, because the walk never goes below an inactive node.
        if (child.activeSelf() && !child.destroyPending())
            AddCanvasNode(child, canvasFromNode * LocalMatrix(child), alpha, projection);
    }
}
