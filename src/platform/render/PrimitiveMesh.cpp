/*
 * Generates the unit shapes in code, at two levels of detail, and hands them out by reference. The
 * first call to PrimitiveMeshData builds every combination of shape and detail, and later calls
 * just index the table. Each shape is put together from helpers that append to one MeshData,
 * offsetting their indices by the vertices already there. Triangles run counter-clockwise seen
 * from outside. Faces that meet at a hard edge keep separate vertices, since a vertex has only one
 * normal.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <glm/gtc/constants.hpp>
#include <string>

#include "platform/resources/JsonText.h"

namespace {
// Sizes the table and drives its building. The enum's values serve as indices into it, so a new
// shape must be added here too, and its value must stay below this array's length.
constexpr std::array kMeshes = {PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere, PrimitiveMesh::Cone,
                                PrimitiveMesh::Plane};
// Round enough at the size the game shows them (lit per vertex, smooth to
// the eye); the coarse set for shapes under about 64 pixels across, where the
// difference does not show but the vertices cost a software rasterizer.
constexpr int kSegments = 16;
constexpr int kCoarseSegments = 8;

// One flat quad a-b-c-d (counter-clockwise seen from outside).
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // The normal follows from the winding, so corners given in the wrong order turn the lighting
    // as well as the face.
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    // Triangles a-b-c and a-c-d share the diagonal, so a quad takes four vertices and six indices.
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    AddQuad(mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
    AddQuad(mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
    AddQuad(mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
    AddQuad(mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
    AddQuad(mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
    AddQuad(mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
    return mesh;
}

// A single quad with its normal along +Y; it has no underside.
MeshData Plane() {
    MeshData mesh;
    AddQuad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return mesh;
}

// Rings run from the top pole down, half as many as segments so that the steps are of equal angle
// both ways. With 16 segments there are 8 bands, hence 9 * 17 = 153 vertices; with 8 there are 5 *
// 9 = 45.
MeshData Sphere(int segments) {
    MeshData mesh;
    const int rings = segments / 2;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        // The inclusive end repeats the first column at the seam, so the index a + 1 never has to
        // wrap round.
        for (int seg = 0; seg <= segments; ++seg) {
            const float azimuth = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                              std::sin(polar) * std::cos(azimuth)};
            mesh.positions.push_back(n * 0.5f);
            mesh.normals.push_back(n);
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring) {
        for (uint32_t seg = 0; seg < static_cast<uint32_t>(segments); ++seg) {
            // `a` lies on the upper ring and `b` right below it. At each pole one triangle of the
            // pair shrinks to practically nothing, which spares the poles a case of their own.
            const uint32_t a = ring * stride + seg, b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return mesh;
}

// A disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& mesh, float y, float facing, int segments) {
    // The centre comes first and the rim follows from centre + 1, its first point repeated at the
    // end: 18 vertices for 16 segments.
    const auto centre = static_cast<uint32_t>(mesh.positions.size());
    mesh.positions.push_back({0, y, 0});
    mesh.normals.push_back({0, facing, 0});
    for (int seg = 0; seg <= segments; ++seg) {
        const float a = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        mesh.positions.push_back({0.5f * std::sin(a), y, 0.5f * std::cos(a)});
        mesh.normals.push_back({0, facing, 0});
    }
    for (uint32_t seg = 0; seg < static_cast<uint32_t>(segments); ++seg) {
        const uint32_t a = centre + 1 + seg;
        // The rim runs counter-clockwise seen from above, so the lower disc swaps two indices to
        // face down.
        if (facing > 0)
            mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
        else
            mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
    }
}

// The side of a cylinder (topRadius 0.5) or a cone (topRadius 0) from y -0.5 to 0.5.
void AddSide(MeshData& mesh, float topRadius, int segments) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    // For the cone this is 0.5: its side runs inwards 0.5 over a height of 1, and (1, 0.5) is
    // perpendicular to (-0.5, 1). For the cylinder it is 0 and the normal is level.
    const float slope = 0.5f - topRadius;  // outward lean of the normal per unit of height
    for (int seg = 0; seg <= segments; ++seg) {
        const float a = glm::two_pi<float>() * static_cast<float>(seg) / static_cast<float>(segments);
        const glm::vec3 out{std::sin(a), 0, std::cos(a)};
        const glm::vec3 normal = glm::normalize(out + glm::vec3(0, slope, 0));
        mesh.positions.push_back(out * 0.5f + glm::vec3(0, -0.5f, 0));
        // On a cone these all fall on the tip, yet each keeps the normal of its own direction, so
        // the shading stays round up to the top.
        mesh.positions.push_back(out * topRadius + glm::vec3(0, 0.5f, 0));
        mesh.normals.insert(mesh.normals.end(), {normal, normal});
    }
    for (uint32_t seg = 0; seg < static_cast<uint32_t>(segments); ++seg) {
        // Vertices come in pairs, bottom then top, so the next segment's pair is two further on.
        // On a cone the second triangle has no area, as both its top corners are the tip.
        const uint32_t bottom = base + 2 * seg, top = bottom + 1;
        mesh.indices.insert(mesh.indices.end(), {bottom, bottom + 2, top, top, bottom + 2, top + 2});
    }
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    AddSide(mesh, 0.5f, segments);
    AddDisc(mesh, 0.5f, 1, segments);
    AddDisc(mesh, -0.5f, -1, segments);
    return mesh;
}

// Only the base needs a disc, since the side closes at the tip.
MeshData Cone(int segments) {
    MeshData mesh;
    AddSide(mesh, 0, segments);
    AddDisc(mesh, -0.5f, -1, segments);
    return mesh;
}

MeshData Build(PrimitiveMesh mesh, MeshDetail detail) {
    // Only the round shapes use this; Box and Plane come out the same at both details.
    const int segments = detail == MeshDetail::Coarse ? kCoarseSegments : kSegments;
    switch (mesh) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::Cylinder: return Cylinder(segments);
        case PrimitiveMesh::Sphere: return Sphere(segments);
        case PrimitiveMesh::Cone: return Cone(segments);
        case PrimitiveMesh::Plane: return Plane();
    }
    // Reached only by a value outside the enum, which gets a box.
    return Box();
}
constexpr EnumMember<PrimitiveMesh> kPrimitiveMeshNames[] = {
    {PrimitiveMesh::Box, "Box"},   {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Sphere, "Sphere"},
    {PrimitiveMesh::Cone, "Cone"}, {PrimitiveMesh::Plane, "Plane"},
};
}  // namespace

EnumNames<PrimitiveMesh> EnumNamesOf(PrimitiveMesh) { return kPrimitiveMeshNames; }

void from_json(const nlohmann::json& json, PrimitiveMesh& mesh) {
    const auto found = json.is_string() ? EnumFromName<PrimitiveMesh>(json.get<std::string>()) : std::nullopt;
    if (!found)
        throw std::runtime_error("expected a mesh name (Box, Cylinder, Sphere, Cone, Plane), got " + JsonPreview(json));
    mesh = *found;
}

const MeshData& PrimitiveMeshData(PrimitiveMesh mesh, MeshDetail detail) {
    using Set = std::array<MeshData, kMeshes.size()>;
    // Initialised once, on the first call, and kept until the program ends, so callers may hold on
    // to the references. The language makes this initialisation safe even if several threads
    // arrive together.
    static const std::array<Set, 2> built = [] {
        std::array<Set, 2> all;
        for (MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse})
            for (PrimitiveMesh m : kMeshes) all[static_cast<size_t>(d)][static_cast<size_t>(m)] = Build(m, d);
        return all;
    }();
    return built[static_cast<size_t>(detail)][static_cast<size_t>(mesh)];
}
