#pragma once
// One frame as a graphics device draws it: for each camera the level's
// meshes, instanced per mesh and material, and its sprites and particles as
// textured triangles; then the UI as triangles in screen pixels (origin
// bottom left). Triangles are grouped into runs that share an atlas page, in
// drawing order, so the number of draws follows the pages and materials in
// use, not the number of nodes.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/TextureAtlas.h"

struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;  // straight RGBA
};

// Consecutive indices that draw from one atlas page.
struct TriangleRun {
    int page = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class TriangleList {
public:
    // Corners in order round the quad; uvs at the same corners.
    void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color, int page);
    // A fan round vertices[0]: a polygon that every ray from that vertex crosses once.
    void AddFan(std::span<const Vertex> vertices, int page);
    void Clear();

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    const std::vector<TriangleRun>& runs() const { return m_runs; }
    size_t triangleCount() const { return m_indices.size() / 3; }

private:
    void Extend(int page, uint32_t indices);

    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<TriangleRun> m_runs;
};

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
};

// Every instance of one primitive in one material.
struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    MeshDetail detail = MeshDetail::Full;
    bool textured = false;  // samples `texture`, projected along the mesh's dominant axis
    AtlasRegion texture;
    bool transparent = false;  // drawn after the opaque batches, blended, without writing depth
    std::vector<MeshInstance> instances;
};

// Whether two batches can go out as one draw of their instances together:
// the same mesh, detail, texture and blending (the colour is each instance's).
bool DrawAlike(const MeshBatch& a, const MeshBatch& b);

struct CameraPass {
    glm::ivec4 viewport{0};  // x, y, width, height in screen pixels
    glm::vec4 clearColor{0};
    glm::mat4 viewProjection{1};
    glm::vec3 toLight{0, 1, 0};  // unit vector from the scene towards the light
    float ambient = 0.5f;
    std::vector<MeshBatch> meshes;
    TriangleList sprites;  // sprites and particles, depth-tested, blended, in world space
};

struct RenderFrame {
    glm::ivec2 screen{0};  // the game's screen in pixels; the device letterboxes it
    std::vector<CameraPass> cameras;
    TriangleList ui;  // world labels, world-space and screen-space canvases, back to front
};
