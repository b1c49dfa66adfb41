/*
 * Checks the scene queries of Physics: the nearest ray hit, the list of ray hits, and the
 * colliders touching a sphere. The tests place named colliders with Place, run a query straight
 * away without a frame, and compare names through NameOf. Default shapes are one unit across, so a
 * face or surface lies 0.5 from its node, and the expected distances follow from that.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using QueryTest = EngineFixture;

template <class T>
T* Place(const char* name, glm::vec3 at, const char* layer = "Default") {
    Node* n = Node::Create(name);
    n->set_position(at);
    // The name must be a known layer, since NameToLayer returns -1 for others.
    n->set_layer(LayerMask::NameToLayer(layer));
    return n->AddComponent<T>();
}

// A null collider becomes "none", so a failed comparison prints a readable name.
std::string NameOf(const Collider* c) { return c ? c->node()->name() : "none"; }

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheMask) {
    Place<BoxCollider>("far", {0, 0, 10});
    Place<SphereCollider>("near", {0, 0, 5}, "Dragon")->isTrigger = true;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(NameOf(hit->collider), "near") << "trigger volumes are hit";
    // The sphere's centre is at 5 and its radius is 0.5, so the ray meets it at 4.5; a limit of 4
    // below ends short of it.
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_EQ(hit->point, glm::vec3(0, 0, 4.5f));
    EXPECT_EQ(hit->normal, glm::vec3(0, 0, -1));

    EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::kInfinity, LayerMask::GetMask("Default"))->collider), "far");
    EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::kInfinity, LayerMask::GetMask("Dragon"))->collider), "near");
    EXPECT_FALSE(Physics::Raycast(ray, 4.0f)) << "beyond the length";
    EXPECT_FALSE(Physics::Raycast(ray, Physics::kInfinity, LayerMask::GetMask("mine")));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}})) << "no direction";
    // The direction is normalised before use, so a length of 7 finds the same hit, while a zero
    // direction has nothing to normalise and hits nothing.
    EXPECT_EQ(NameOf(Physics::Raycast({{0, 0, 0}, {0, 0, 7}})->collider), "near") << "any length of direction";
}

TEST_F(QueryTest, RaycastSkipsWhatTheDefaultMaskAndTheWorldExclude) {
    Place<BoxCollider>("ignored", {0, 0, 2}, "Ignore Raycast");
    Place<BoxCollider>("off", {0, 0, 4})->set_enabled(false);
    Place<BoxCollider>("hidden", {0, 0, 6})->node()->SetActive(false);
    Place<BoxCollider>("around", {0, 0, 0});  // contains the origin
    Place<BoxCollider>("wall", {0, 0, 8});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    // The colliders before the wall drop out for different reasons: the default mask leaves out
    // the "Ignore Raycast" layer, two are out of the world, and a ray does not hit a box it starts
    // in. With kAllLayers only the first reason goes away, so "ignored" becomes the nearest.
    EXPECT_EQ(NameOf(Physics::Raycast(ray)->collider), "wall");
    EXPECT_EQ(NameOf(Physics::Raycast(ray, Physics::kInfinity, LayerMask::kAllLayers)->collider), "ignored");
}

TEST_F(QueryTest, RaycastHitsTurnedAndScaledBoxesOnTheirFaces) {
    BoxCollider* box = Place<BoxCollider>("box", {0, 0, 10});
    box->size = {2, 2, 2};
    box->node()->set_localEulerAngles({0, 45, 0});
    auto hit = Physics::Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    // Half the side is 1, so after a 45 degree turn the edge points at the ray, sqrt(2) from the
    // centre: 10 - 1.414 = 8.586.
    EXPECT_NEAR(hit->distance, 10 - std::sqrt(2.0f), 1e-4f) << "meets the turned box at its edge";

    box->node()->set_localEulerAngles({0, 0, 0});
    // Scale applies to offset and size alike: the centre lies at 10 + 1 * 3 = 13 and the half
    // depth is 1 * 3 = 3. From z = 20 the face at 16 is 4 away.
    box->node()->set_localScale({1, 1, 3});
    box->center = {0, 0, 1};  // scaled with the node: the box spans z 10 to 16
    hit = Physics::Raycast({{0, 0, 20}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit->normal, glm::vec3(0, 0, 1));
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    // Created out of distance order, so the expected list can only come from sorting by distance.
    Place<BoxCollider>("c", {0, 0, 30});
    Place<SphereCollider>("a", {0, 0, 10});
    Place<BoxCollider>("b", {0, 0, 20})->isTrigger = true;
    Place<CharacterController>("body", {0, 0, 40});
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& hit : Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}})) {
        names.push_back(NameOf(hit.collider));
        distances.push_back(hit.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "body"}));
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_NEAR(distances[3], 39.5f, 1e-3f) << "the capsule's side";
    // The hits lie at 9.5, 19.5, 29.5 and 39.5, so a length of 25 keeps the first two.
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 25).size(), 2u);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersOnTheMask) {
    Place<BoxCollider>("box", {2, 0, 0});               // face at x = 1.5
    Place<SphereCollider>("ball", {0, 3, 0}, "Enemy");  // surface at y = 2.5
    Place<SphereCollider>("far", {10, 0, 0});
    // Unturned, its face would be at x = -1.7, beyond the radius of 1.5, so finding it proves that
    // the rotation counts.
    Place<BoxCollider>("turned", {-2.2f, 0, 0})->node()->set_localEulerAngles({0, 0, 45});  // corner at x = -1.49
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 1.5f)) names.push_back(NameOf(c));
    // Bare contact is enough: the box's face lies exactly at the radius of 1.5.
    EXPECT_EQ(names, (std::vector<std::string>{"box", "turned"}));
    names.clear();
    // At this radius the box and the turned box are in reach as well; the mask alone leaves them
    // out.
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 2.5f, LayerMask::GetMask("Enemy"))) names.push_back(NameOf(c));
    EXPECT_EQ(names, std::vector<std::string>{"ball"});
}
}  // namespace
