#pragma once
// The shapes scene art is built from. Each fits the unit cube centred on its
// node: a box of side 1, a sphere of diameter 1, a cylinder and a cone of
// diameter 1 and height 1 along +Y (the cone's tip at +Y), and a plane of
// side 1 in XZ facing +Y.

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services/EnumNames.h"

enum class PrimitiveMesh { Box, Cylinder, Sphere, Cone, Plane };
EnumNames<PrimitiveMesh> EnumNamesOf(PrimitiveMesh);
// Templates name the mesh ("Box"); another name does not fit.
void from_json(const nlohmann::json& json, PrimitiveMesh& mesh);

// Triangles with one normal per vertex, wound counter-clockwise seen from outside.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
};

// Full detail, or coarse (half the segments round) for shapes that
// are small on screen; boxes and planes are the same in both.
enum class MeshDetail { Full = 0, Coarse = 1 };

// Built on first use and shared.
const MeshData& PrimitiveMeshData(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);
