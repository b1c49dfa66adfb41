/*
 * Checks how a camera maps points between world, screen and viewport, and how it turns screen
 * points into rays. The fixture sets a 1080 by 1920 screen before making the camera, and each test
 * then moves the camera or narrows its rect and compares against figures worked out by hand. In
 * converted points x and y are pixels or fractions of the viewport, while z is the distance in
 * front of the camera in world units.
 */
#include <glm/gtc/epsilon.hpp>
#include <glm/gtx/string_cast.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "support/EngineFixture.h"

namespace {
class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);
        camera = Node::Create("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        // The screen size outlives a test, so it is set to 750 by 1334 again before the base
        // fixture shuts down.
        Screen::SetSize(750, 1334);
        EngineFixture::TearDown();
    }
    Camera* camera = nullptr;
};

#define EXPECT_VEC3_NEAR(a, b) \
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-3f))) << glm::to_string(a) << " vs " << glm::to_string(b)

TEST_F(CameraTest, ProjectsTheOrthographicBoxOntoTheScreen) {
    // Looking down from 10 units up, +X right and +Z towards the top of the screen.
    camera->node()->set_position({0, 10, 0});
    camera->node()->set_eulerAngles({90, 0, 0});
    camera->set_orthographicSize(8);
    // Half the height is 8 units, so half the width is 8 * 0.5625 = 4.5 units. The third case
    // stands at height 4, hence 10 - 4 = 6 units from the camera.
    const float halfWidth = 8 * 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    const struct {
        glm::vec3 world, screen, viewport;
    } cases[] = {
        {{0, 0, 0}, {540, 960, 10}, {0.5f, 0.5f, 10}},
        {{halfWidth, 0, 8}, {1080, 1920, 10}, {1, 1, 10}},
        {{-halfWidth, 4, -8}, {0, 0, 6}, {0, 0, 6}},
    };
    for (const auto& c : cases) {
        EXPECT_VEC3_NEAR(camera->WorldToScreenPoint(c.world), c.screen);
        EXPECT_VEC3_NEAR(camera->WorldToViewportPoint(c.world), c.viewport);
        EXPECT_VEC3_NEAR(camera->ScreenToWorldPoint(c.screen), c.world);
        EXPECT_VEC3_NEAR(camera->ViewportToWorldPoint(c.viewport), c.world);
    }
    // The matrices must agree with the point conversions: the box's top right corner lands on clip
    // (1, 1). No division by w is needed, as an orthographic projection leaves it at 1.
    const glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(halfWidth, 0, 8, 1);
    EXPECT_VEC3_NEAR(glm::vec3(clip.x, clip.y, 0), glm::vec3(1, 1, 0));
}

TEST_F(CameraTest, AViewportRectNarrowsTheAspectAndShiftsScreenPoints) {
    camera->set_rect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera->pixelRect(), glm::vec4(540, 0, 540, 1920));
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 1920.0f);
    // The rect covers pixels 540 to 1080 across, so a point straight ahead lands at 540 + 540 / 2
    // = 810.
    EXPECT_VEC3_NEAR(camera->WorldToScreenPoint({0, 0, 3}), glm::vec3(810, 960, 3));
}

TEST_F(CameraTest, ScreenPointsBecomeRaysFromTheNearPlane) {
    camera->node()->set_position({1, 2, -10});
    const Ray ray = camera->ScreenPointToRay({540, 960, 0});
    EXPECT_VEC3_NEAR(ray.origin, glm::vec3(1, 2, -10 + camera->nearClipPlane()));
    EXPECT_VEC3_NEAR(ray.direction, glm::vec3(0, 0, 1));
    const Ray corner = camera->ScreenPointToRay({0, 1920, 0});
    // The top left corner of the screen is 5 units up and 5 * 0.5625 to the left of the camera.
    // Five units along the ray from a near plane at 0.3 gives z = -10 + 0.3 + 5 = -4.7.
    EXPECT_VEC3_NEAR(corner.GetPoint(5), glm::vec3(1 - 5 * 1080.0f / 1920.0f, 7, -4.7f));
}
}  // namespace
