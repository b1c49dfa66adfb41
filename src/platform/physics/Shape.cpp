/*
 * Builds spheres, boxes and capsules with their world bounds, and answers distance, normal,
 * overlap and ray queries on them. Overlaps rejects by bounds first, then sends two boxes to a
 * separating-axis test and other pairs to a search along one shape's core for the point nearest
 * the other shape. Raycast picks a routine by kind: spheres and boxes are solved directly,
 * capsules by stepping along the ray with SignedDistance. Ray directions must be unit length,
 * because the results are compared with maxDistance as lengths.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace {
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A sphere's core has a == b, and the division below would be by zero.
    if (len2 <= 0) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// The transpose undoes the rotation only because the axes are unit length and perpendicular.
glm::vec3 BoxLocal(const Shape& box, const glm::vec3& p) { return glm::transpose(box.axes) * (p - box.center); }

float BoxSignedDistance(const Shape& box, const glm::vec3& p) {
    const glm::vec3 q = glm::abs(BoxLocal(box, p)) - box.halfExtents;
    // The first term counts outside the box, the second inside. With half extents of 1, local (4,
    // 5, 0) gives q = (3, 4, -1) and distance 5; local (0.5, 0, 0) gives q = (-0.5, -1, -1) and
    // distance -0.5.
    return glm::length(glm::max(q, glm::vec3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

glm::vec3 BoxNormal(const Shape& box, const glm::vec3& p) {
    const glm::vec3 local = BoxLocal(box, p);
    const glm::vec3 q = glm::abs(local) - box.halfExtents;
    glm::vec3 n(0);
    // Outside, only the axes on which p lies beyond a face count, so the normal is slanted near an
    // edge or corner. A point exactly on a face has no positive q and takes the other branch.
    if (q.x > 0 || q.y > 0 || q.z > 0) {
        n = glm::max(q, glm::vec3(0)) * glm::sign(local);
    } else {  // inside: out through the nearest face
        const int axis = q.x >= q.y && q.x >= q.z ? 0 : (q.y >= q.z ? 1 : 2);
        n[axis] = local[axis] < 0 ? -1.0f : 1.0f;
    }
    return glm::normalize(box.axes * n);
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge cross products.
bool BoxesOverlap(const Shape& p, const Shape& q) {
    const glm::vec3 d = q.center - p.center;
    auto separated = [&](const glm::vec3& axis) {
        if (glm::dot(axis, axis) < 1e-10f) return false;  // parallel edges give no axis
        float rp = 0, rq = 0;
        for (int i = 0; i < 3; ++i) {
            rp += p.halfExtents[i] * std::abs(glm::dot(p.axes[i], axis));
            rq += q.halfExtents[i] * std::abs(glm::dot(q.axes[i], axis));
        }
        // Boxes that just touch have a gap equal to the sum of their reaches, and the strict
        // comparison leaves them overlapping.
        return std::abs(glm::dot(d, axis)) > rp + rq;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(p.axes[i]) || separated(q.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(p.axes[i], q.axes[j]))) return false;
    return true;
}

std::optional<ShapeHit> RaycastSphere(const Shape& s, const Ray& ray, float maxDistance) {
    const glm::vec3 m = ray.origin - s.center;
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    const float b = glm::dot(m, ray.direction);
    const float disc = b * b - c;
    // The origin is not inside here, so b > 0 means the ray leads away from the sphere, and a
    // negative disc means its line passes by.
    if (b > 0 || disc < 0) return std::nullopt;
    // The smaller root is the entry. From 5 units before the center of a sphere of radius 1,
    // straight at it: c = 24, b = -5, disc = 1, t = 4.
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return std::nullopt;
    const glm::vec3 point = ray.GetPoint(t);
    // A sphere of radius 0 has no surface direction to divide out, so its normal faces back along
    // the ray.
    const glm::vec3 normal = s.radius > 0 ? (point - s.center) / s.radius : -ray.direction;
    return ShapeHit{t, point, normal};
}

std::optional<ShapeHit> RaycastBox(const Shape& box, const Ray& ray, float maxDistance) {
    const glm::vec3 o = BoxLocal(box, ray.origin);
    const glm::vec3 dir = glm::transpose(box.axes) * ray.direction;
    // The ray is inside the box while it is between all three pairs of faces: from the latest
    // entry to the earliest exit. The axis of the latest entry names the face that was hit.
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it either stays outside them or this
        // axis sets no limit.
        if (std::abs(dir[i]) < 1e-12f) {
            if (std::abs(o[i]) > box.halfExtents[i]) return std::nullopt;
            continue;
        }
        float t0 = (-box.halfExtents[i] - o[i]) / dir[i];
        float t1 = (box.halfExtents[i] - o[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        tExit = std::min(tExit, t1);
    }
    // A negative tEnter covers both a start inside the box and a box behind the ray.
    if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return std::nullopt;
    glm::vec3 n(0);
    n[enterAxis] = dir[enterAxis] > 0 ? -1.0f : 1.0f;
    return ShapeHit{tEnter, ray.GetPoint(tEnter), box.axes * n};
}

// Sphere tracing: exact enough for the one capsule a scene usually holds.
std::optional<ShapeHit> RaycastCapsule(const Shape& c, const Ray& ray, float maxDistance) {
    if (SignedDistance(c, ray.origin) < 0) return std::nullopt;
    float t = 0;
    // The step limit also ends a ray that misses when maxDistance is infinite. A ray still not
    // within 1e-5 of the surface after 64 steps counts as a miss.
    for (int i = 0; i < 64 && t <= maxDistance; ++i) {
        const float d = SignedDistance(c, ray.GetPoint(t));
        if (d < 1e-5f) {
            const glm::vec3 point = ray.GetPoint(t);
            return ShapeHit{t, point, SurfaceNormal(c, point)};
        }
        // No surface is closer than d in any direction, so a step of d cannot jump through the
        // capsule.
        t += d;
    }
    return std::nullopt;
}
}  // namespace

Shape Shape::Sphere(const glm::vec3& center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = s.a = s.b = center;
    s.radius = radius;
    s.boundsMin = center - glm::vec3(radius);
    s.boundsMax = center + glm::vec3(radius);
    return s;
}

Shape Shape::Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = s.a = s.b = center;
    s.axes = axes;
    s.halfExtents = halfExtents;
    // Each axis adds its share to the world extent. A box with half extents of 1 turned 45 degrees
    // about z reaches 0.707 + 0.707 = 1.414 along x and y, and 1 along z.
    const glm::vec3 reach =
        glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    s.boundsMin = center - reach;
    s.boundsMax = center + reach;
    return s;
}

Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.center = (a + b) * 0.5f;
    s.a = a;
    s.b = b;
    s.radius = radius;
    s.boundsMin = glm::min(a, b) - glm::vec3(radius);
    s.boundsMax = glm::max(a, b) + glm::vec3(radius);
    return s;
}

float SignedDistance(const Shape& shape, const glm::vec3& p) {
    if (shape.kind == Shape::Kind::Box) return BoxSignedDistance(shape, p);
    return glm::length(p - ClosestOnSegment(shape.a, shape.b, p)) - shape.radius;
}

glm::vec3 SurfaceNormal(const Shape& shape, const glm::vec3& p) {
    if (shape.kind == Shape::Kind::Box) return BoxNormal(shape, p);
    const glm::vec3 away = p - ClosestOnSegment(shape.a, shape.b, p);
    const float len = glm::length(away);
    // A point on the core has no direction away from it, so up stands in.
    return len > 1e-6f ? away / len : glm::vec3(0, 1, 0);
}

glm::vec3 NearestPointOnSegment(const Shape& shape, const glm::vec3& a, const glm::vec3& b) {
    if (a == b) return a;
    // The signed distance to a convex shape is convex along a segment, so a
    // ternary search finds its minimum.
    float lo = 0, hi = 1;
    // Each pass keeps two thirds of the range, so 40 passes leave about 1e-7 of the segment.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (SignedDistance(shape, a + (b - a) * m1) < SignedDistance(shape, a + (b - a) * m2))
            hi = m2;
        else
            lo = m1;
    }
    // The search never lands exactly on an end, where a touching shape often is.
    glm::vec3 best = a + (b - a) * ((lo + hi) * 0.5f);
    for (const glm::vec3& end : {a, b})
        if (SignedDistance(shape, end) <= SignedDistance(shape, best)) best = end;
    return best;
}

bool Overlaps(const Shape& first, const Shape& second) {
    // Strict comparisons let shapes whose bounds only touch go on to the exact test.
    for (int i = 0; i < 3; ++i)
        if (first.boundsMax[i] < second.boundsMin[i] || second.boundsMax[i] < first.boundsMin[i]) return false;
    if (first.kind == Shape::Kind::Box && second.kind == Shape::Kind::Box) return BoxesOverlap(first, second);
    // Measure from the core of a rounded shape to the other shape.
    const Shape& rounded = first.kind == Shape::Kind::Box ? second : first;
    const Shape& other = &rounded == &first ? second : first;
    const glm::vec3 nearest = NearestPointOnSegment(other, rounded.a, rounded.b);
    // The distance already has the other shape's radius taken off. Spheres of radius 1 and 2 with
    // centers 3 apart give 3 - 2 = 1 <= 1, which is a touch.
    return SignedDistance(other, nearest) <= rounded.radius;
}

std::optional<ShapeHit> Raycast(const Shape& shape, const Ray& ray, float maxDistance) {
    switch (shape.kind) {
        case Shape::Kind::Sphere: return RaycastSphere(shape, ray, maxDistance);
        case Shape::Kind::Box: return RaycastBox(shape, ray, maxDistance);
        case Shape::Kind::Capsule: return RaycastCapsule(shape, ray, maxDistance);
    }
    return std::nullopt;
}
