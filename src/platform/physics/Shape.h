#pragma once
// World-space collision shapes and the geometry between them. A collider
// turns its local description into a Shape by its node's current transform,
// and makes it again whenever that transform or its own fields change.
//
// Spheres and capsules are "a core plus a radius": a sphere's core is a
// point, a capsule's a segment. That lets one signed-distance routine serve
// every pair that is not box against box.

#include <glm/glm.hpp>
#include <optional>

#include "platform/physics/Ray.h"

struct Shape {
    enum class Kind { Sphere, Box, Capsule };

    static Shape Sphere(const glm::vec3& center, float radius);
    // `axes` are the box's unit axes in world space (columns), `halfExtents` along them.
    static Shape Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents);
    // The segment from `a` to `b`, swept by `radius`.
    static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);

    Kind kind = Kind::Sphere;
    glm::vec3 center{0};
    glm::mat3 axes{1};         // box
    glm::vec3 halfExtents{0};  // box
    glm::vec3 a{0}, b{0};      // core segment of a sphere (a == b) or capsule
    float radius = 0;          // sphere, capsule
    glm::vec3 boundsMin{0}, boundsMax{0};
};

struct ShapeHit {
    float distance = 0;
    glm::vec3 point{0};
    glm::vec3 normal{0};
};

// Negative inside the shape.
float SignedDistance(const Shape& shape, const glm::vec3& p);
// The outward direction of the nearest surface at `p`, inside or out.
glm::vec3 SurfaceNormal(const Shape& shape, const glm::vec3& p);
// Touching counts as overlapping.
bool Overlaps(const Shape& first, const Shape& second);
// The first entry of the ray into the shape within `maxDistance`. A ray that
// starts inside a shape does not hit it, as with the usual engine ray casts.
std::optional<ShapeHit> Raycast(const Shape& shape, const Ray& ray, float maxDistance);

// The point of the segment a-b where the convex `shape` is nearest (deepest when they cross).
glm::vec3 NearestPointOnSegment(const Shape& shape, const glm::vec3& a, const glm::vec3& b);
