/*
 * Gathers a frame's triangles into lists split by atlas page, and tells which mesh batches can
 * share a draw. The Add methods append vertices, then indices, then call Extend, which counts the
 * new indices back from the end of the list and so has to come last.
 */
#include "platform/render/RenderFrame.h"

// With 12 indices in the list, 6 of them new, a page change starts a run at 12 - 6 = 6. Only the
// last run can grow, so pages 0, 1, 0 make three runs and keep the drawing order.
void TriangleList::Extend(int page, uint32_t indices) {
    if (m_runs.empty() || m_runs.back().page != page)
        m_runs.push_back({page, static_cast<uint32_t>(m_indices.size()) - indices, 0});
    m_runs.back().indexCount += indices;
}

void TriangleList::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color, int page) {
    const auto base = static_cast<uint32_t>(m_vertices.size());
    for (int i = 0; i < 4; ++i) m_vertices.push_back({corners[i], uvs[i], color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m_indices.push_back(base + i);
    Extend(page, 6);
}

void TriangleList::AddFan(std::span<const Vertex> vertices, int page) {
    // Also keeps the size - 2 below from wrapping round.
    if (vertices.size() < 3) return;
    const auto base = static_cast<uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + i);
        m_indices.push_back(base + i + 1);
    }
    Extend(page, static_cast<uint32_t>(3 * (vertices.size() - 2)));
}

void TriangleList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_runs.clear();
}

bool DrawAlike(const MeshBatch& a, const MeshBatch& b) {
    if (a.mesh != b.mesh || a.detail != b.detail || a.textured != b.textured || a.transparent != b.transparent)
        return false;
    return !a.textured || (a.texture.page == b.texture.page && a.texture.uvMin == b.texture.uvMin &&
                           a.texture.uvMax == b.texture.uvMax);
}
