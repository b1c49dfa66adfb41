/*
 * Checks the geometry under the colliders, overlap tests and raycasts between plain Shape values,
 * without a scene or an engine. Cube and Upright turn handy measures into the half extents and
 * segment ends that Shape takes. Many cases sit just on either side of contact, so a small change
 * in the maths shows up here first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Shape.h"
#include "platform/scene/Node.h"

namespace {
// The yaw is in degrees about the y axis, and the size is a full edge, halved for Shape::Box.
Shape Cube(glm::vec3 at, float yaw = 0, float size = 1) {
    return Shape::Box(at, glm::mat3_cast(QuatFromEuler({0, yaw, 0})), glm::vec3(size * 0.5f));
}
// The bottom is the lowest point of the lower cap and the height includes both caps. A height of 2
// with radius 0.5 from y = -1 gives a segment from -0.5 to 0.5. The height must be at least twice
// the radius, or the ends would pass each other.
Shape Upright(glm::vec3 bottom, float height, float radius) {
    return Shape::Capsule(bottom + glm::vec3(0, radius, 0), bottom + glm::vec3(0, height - radius, 0), radius);
}

TEST(Shape, OverlapsBetweenEveryKind) {
    // Contact counts as overlap. The sphere at (0.9, 0.9) is 0.4 * sqrt(2) = 0.566 from the cube's
    // edge, more than its radius of 0.5, although their bounds cross; at 0.8 the distance is
    // 0.424. The diagonal cubes have bounds that cross (0.707 + 0.707 > 1.3), yet along the shared
    // face normal their centres are 1.84 apart and they reach only 0.5 each.
    const struct {
        const char* what;
        Shape first, second;
        bool overlap;
    } cases[] = {
        {"spheres touching", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.01f, 0, 0}, 1), false},
        {"sphere in a box's corner gap", Shape::Sphere({0.9f, 0.9f, 0}, 0.5f), Cube({0, 0, 0}), false},
        {"sphere on a box's edge", Shape::Sphere({0.8f, 0.8f, 0}, 0.5f), Cube({0, 0, 0}), true},
        {"turned boxes side by side", Cube({0, 0, 0}, 45), Cube({1.3f, 0, 0}, 45), true},
        {"turned boxes on the diagonal, bounds crossing", Cube({0, 0, 0}, 45), Cube({1.3f, 0, 1.3f}, 45), false},
        {"box inside a box", Cube({0, 0, 0}, 10, 4), Cube({0.5f, 0, 0}, 30), true},
        {"capsule beside a box", Upright({0, -1, 0}, 2, 0.5f), Cube({1.2f, 0, 0}), false},
        {"capsule against a box", Upright({0, -1, 0}, 2, 0.5f), Cube({0.9f, 0, 0}), true},
        {"capsule standing on a box", Cube({0, 0, 0}), Upright({0, 0.5f, 0}, 2, 0.5f), true},
        {"capsule just above a box", Cube({0, 0, 0}), Upright({0, 0.51f, 0}, 2, 0.5f), false},
        {"capsule through a sphere's side", Upright({0, -5, 0}, 10, 0.5f), Shape::Sphere({1.4f, 3, 0}, 1), true},
        {"capsules crossing", Shape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.2f), Upright({0, -3, 0.39f}, 6, 0.2f), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Overlaps(c.first, c.second), c.overlap) << c.what;
        // Both argument orders are tried because the two shapes may be of different kinds, and the
        // answer must not depend on which comes first.
        EXPECT_EQ(Overlaps(c.second, c.first), c.overlap) << c.what << " (swapped)";
    }
}

TEST(Shape, RaysEnterFromOutsideOnly) {
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    auto hit = Raycast(Shape::Sphere({0, 0, 0}, 2), ray, 100);
    ASSERT_TRUE(hit);
    // From z = -10 to the near surface at z = -2 is 8, so a limit of 7.9 finds nothing.
    EXPECT_FLOAT_EQ(hit->distance, 8);
    EXPECT_EQ(hit->normal, glm::vec3(0, 0, -1));
    EXPECT_FALSE(Raycast(Shape::Sphere({0, 0, 0}, 2), ray, 7.9f));
    EXPECT_FALSE(Raycast(Shape::Sphere({0, 0, 0}, 2), {{0, 0, 0}, {0, 0, 1}}, 100)) << "from inside";
    EXPECT_FALSE(Raycast(Shape::Sphere({0, 0, -20}, 2), ray, 100)) << "behind";
    EXPECT_FALSE(Raycast(Cube({0, 0, 0}), {{0, 0, 0}, {1, 0, 0}}, 100)) << "from inside";
    // The ray never moves along y, so no distance brings it from 0.6 down to the cube's top at
    // 0.5.
    EXPECT_FALSE(Raycast(Cube({0, 0, 0}), {{0, 0.6f, -10}, {0, 0, 1}}, 100)) << "parallel above";

    hit = Raycast(Cube({0, 0, 0}, 90, 2), {{5, 0, 0.5f}, {-1, 0, 0}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4, 1e-5f);
    // The cube is turned by 90 degrees, so the face that is hit has another axis in the cube's own
    // space; the normal must be turned back into world space.
    EXPECT_NEAR(hit->normal.x, 1, 1e-5f);

    hit = Raycast(Upright({0, 0, 0}, 4, 1), {{0, 10, 0}, {0, -1, 0}}, 100);
    ASSERT_TRUE(hit);
    // The capsule's top is at y = 4, its full height, so the ray from 10 travels 6.
    EXPECT_NEAR(hit->distance, 6, 1e-4f) << "the top cap";
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    EXPECT_FALSE(Raycast(Upright({0, 0, 0}, 4, 1), {{1.01f, 10, 0}, {0, -1, 0}}, 100)) << "just past the side";
}
}  // namespace
