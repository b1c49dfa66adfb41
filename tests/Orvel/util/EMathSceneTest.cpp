/*
 * Tests the math helpers that need a live scene: ray and sphere queries against colliders, layer
 * masks, and conversions between world, screen and canvas positions. The physics tests line up
 * unit balls on the x axis, so expected hits follow from simple intervals. The camera tests place
 * a camera at z = -10 and compare what it centres with the canvas origin.
 */
#include "Orvel/util/EMath.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "support/EngineFixture.h"

namespace {
using Orvel::EMath;

class EMathPhysicsTest : public EngineFixture {
protected:
    // A unit ball on `layer` at x along the +x axis.
    SphereCollider* Ball(const char* name, float x, int layer) {
        Node* n = Node::Create(name);
        n->set_layer(layer);
        n->set_position({x, 0, 0});
        auto* c = n->AddComponent<SphereCollider>();
        c->radius = 1;
        return c;
    }
};

TEST_F(EMathPhysicsTest, RayAndSphereQueriesByLayer) {
    // With radius 1 the balls cover x from 4 to 6, 9 to 11 and 19 to 21.
    SphereCollider* nearOnMine = Ball("Near", 5, 9);
    SphereCollider* farOnDragon = Ball("Far", 10, 4);
    SphereCollider* farthest = Ball("Farthest", 20, 9);
    const glm::vec3 origin(0), right(1, 0, 0);

    EXPECT_EQ(EMath::RayCastLine(origin, right, 100, ~0), nearOnMine);
    // The mask leaves out layer 9, so the ray passes through the nearer ball and reports the one
    // behind it.
    EXPECT_EQ(EMath::RayCastLine(origin, right, 100, 1 << 4), farOnDragon);
    // The first surface is at x = 4, beyond a reach of 3.
    EXPECT_EQ(EMath::RayCastLine(origin, right, 3, ~0), nullptr) << "out of reach";
    // The vector overload takes layer numbers, not bits: {4} selects the same layer as the mask 1
    // << 4.
    EXPECT_EQ(EMath::RayCastLine(origin, right, 100, std::vector<int>{4}), farOnDragon);
    EXPECT_EQ(EMath::RayCastLineAll(origin, right, 100, ~0),
              (std::vector<Collider*>{nearOnMine, farOnDragon, farthest}));
    EXPECT_EQ(EMath::RayCastLineAll(origin, right, 100, std::vector<int>{9}),
              (std::vector<Collider*>{nearOnMine, farthest}));
    // The query covers x from 5.5 to 9.5, which overlaps the first ball up to 6 and the second
    // from 9.
    EXPECT_EQ(EMath::RayCastSphere({7.5f, 0, 0}, 2, ~0), (std::vector<Collider*>{nearOnMine, farOnDragon}));
    EXPECT_EQ(EMath::RayCastSphere({7.5f, 0, 0}, 2, std::vector<int>{4}), (std::vector<Collider*>{farOnDragon}));
}

TEST_F(EMathPhysicsTest, LayerNumbersBecomeSingleBits) {
    EXPECT_EQ(EMath::GetLayerMask(0), 1);
    EXPECT_EQ(EMath::GetLayerMask(9), 1 << 9);
    EXPECT_EQ(EMath::GetLayerMask(33), 2) << "read modulo 32";
    // Layers 1 and 3 give 2 + 8 = 10. The bits are combined with or, so the repeated 3 adds
    // nothing.
    EXPECT_EQ(EMath::GetLayerMask(std::vector<int>{1, 3, 3}), 0b1010);
    EXPECT_EQ(EMath::GetLayerMask(std::vector<int>{}), 0);

    SphereCollider* a = Ball("A", 0, 9);
    SphereCollider* b = Ball("B", 3, 0);
    SphereCollider* c = Ball("C", 6, 9);
    // The keys are single-bit masks, not layer numbers: layer 9 is found under 512 and layer 0
    // under 1. Within a group the colliders keep their input order.
    const auto byLayer = EMath::CategorizeCollidersByLayer({a, b, c});
    ASSERT_EQ(byLayer.size(), 2u);
    EXPECT_EQ(byLayer.at(1 << 9), (std::vector<Collider*>{a, c}));
    EXPECT_EQ(byLayer.at(1), (std::vector<Collider*>{b}));
}

}  // namespace

namespace {
// An orthographic camera at (cx, cy, -10) looking along +z.
Camera* CameraAt(float cx, float cy) {
    Node* n = Node::Create("Camera");
    n->set_position({cx, cy, -10});
    return n->AddComponent<Camera>();
}

using EMathCameraTest = EngineFixture;

TEST_F(EMathCameraTest, WhatTheCameraCentresIsTheCanvasOriginOnAnyScreen) {
    const int sizes[][2] = {{750, 1334}, {1080, 1920}, {1242, 2688}, {2048, 2732}, {640, 480}};
    for (const auto& size : sizes) {
        Screen::SetSize(size[0], size[1]);
        Camera* camera = CameraAt(3, -2);
        const glm::vec3 ui = EMath::WorldPosToUI({3, -2, 5}, *camera);
        EXPECT_NEAR(ui.x, 0, 1e-3) << size[0] << "x" << size[1];
        EXPECT_NEAR(ui.y, 0, 1e-3) << size[0] << "x" << size[1];
        EXPECT_EQ(ui.z, 0);
        // The top of the view is half the canvas height up.
        const glm::vec3 top = EMath::WorldPosToUI({3, -2 + camera->orthographicSize(), 5}, *camera);
        EXPECT_NEAR(top.y, EMath::curWindowScaleY() * 0.5f, 1e-2) << size[0] << "x" << size[1];
    }
    // The screen size is static and outlives the loop, so it is put back for whatever runs next.
    Screen::SetSize(750, 1334);
}

TEST_F(EMathCameraTest, ScreenPointsUnprojectIntoTheCamerasPlane) {
    Camera* camera = CameraAt(0, 0);
    const glm::vec3 centre = EMath::ScreenToWorldPos({Screen::width() * 0.5f, Screen::height() * 0.5f}, *camera);
    // The result lies at the camera's own z of -10, not at the depth of some object in view.
    EXPECT_NEAR(glm::distance(centre, glm::vec3(0, 0, -10)), 0, 1e-3);
}
}  // namespace
