#pragma once
// Reads what the scene shows into a RenderFrame: every enabled camera with
// the mesh renderers, sprites and particles on the layers it sees, then the
// UI: labels that stand in the world (facing the screen, at the first
// camera), world-space canvases, and the screen-space canvases by sorting
// order. A frame is rebuilt from the scene each time, from the lists of
// enabled cameras, renderers and labels that those keep (no search of the
// scene); the builder keeps its buffers from one frame to the next, so that a
// steady frame allocates nothing, and each label keeps its layout
// (CachedLayout).
//
// Mesh batches are one per mesh, detail and material, in the order first met;
// the opaque ones that draw alike (the same mesh, detail and texture: the
// colour is each instance's own) are put next to one another, so that a
// device draws each such run at once. Their order does not show: they are
// depth-tested and write depth. The transparent ones follow in the order met.

#include <vector>

#include "platform/render/RenderFrame.h"

class Camera;
class Canvas;
class Material;
class Node;

class FrameBuilder {
public:
    // World units per unit of a label that stands in the world, so that its
    // font size reads as it would on a canvas of about a hundred units.
    static constexpr float kWorldLabelUnit = 0.03f;
    // Towards the light, in world space: from above, behind the camera and to its left.
    static constexpr glm::vec3 kToLight{-0.45f, 0.8f, -0.4f};
    static constexpr float kAmbient = 0.55f;
    // Round shapes narrower than this on screen are drawn coarse.
    static constexpr float kCoarseBelowPixels = 64;

    const RenderFrame& Build();

private:
    void AddCamera(CameraPass& pass, const Camera& camera);
    MeshBatch& BatchFor(CameraPass& pass, PrimitiveMesh mesh, MeshDetail detail, const Material* material);
    void GroupBatches(CameraPass& pass);
    // Keeps the pass's batches, with the room their instances had, for the batches to come.
    void Recycle(CameraPass& pass);
    void AddWorldLabels();
    void AddCanvas(const Canvas& canvas);
    // Canvas space (3D) to screen pixels: affine, as the camera is orthographic.
    struct CanvasProjection {
        glm::vec2 origin, x, y, z;
        float pixelsPerUnit;  // along the canvas's x: the size glyphs are rasterized for
    };
    void AddCanvasNode(const Node& node, const glm::mat4& canvasFromNode, float alpha,
                       const CanvasProjection& projection);

    RenderFrame m_frame;
    // The pass's batches by mesh, detail and material, sorted for look-up.
    struct BatchKey {
        PrimitiveMesh mesh;
        MeshDetail detail;
        const Material* material;
        size_t batch;
    };
    std::vector<BatchKey> m_batchKeys;
    std::vector<MeshBatch> m_spareBatches;
    std::vector<MeshBatch> m_grouped;
    std::vector<size_t> m_order, m_rank;
};
