/*
 * Builds a node from a JSON template and checks that the physics components come out with the
 * fields the template gives. Component types are named by strings there, so
 * RegisterEngineComponents must run before the template is read. The captured log shows that
 * neither reading nor instantiating reported an error.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using PhysicsComponentsTest = EngineFixture;

TEST_F(PhysicsComponentsTest, TemplatesBuildCollidersWithTheirFields) {
    RegisterEngineComponents();
    auto json = nlohmann::json::parse(R"({
      "name": "Excavator", "layer": "mine",
      "components": [
        { "type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true },
        { "type": "SphereCollider", "radius": 1.5, "enabled": false },
        { "type": "CharacterController", "radius": 0.3, "height": 1.8 }
      ]})");
    LogCapture log;
    Node* n = SceneTemplate::FromJson(json, "test")->Instantiate();
    // Stops the test here on failure, because the lines below dereference the node; the component
    // checks do the same.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
    auto* box = n->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(2, 3, 4));
    EXPECT_TRUE(box->isTrigger);
    auto* sphere = n->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->radius, 1.5f);
    // The template's "enabled": false has to reach the collider's state, which keeps it out of the
    // physics world.
    EXPECT_FALSE(sphere->InWorld());
    auto* body = n->GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    // JSON numbers are parsed as doubles; narrowed to float, 0.3 equals 0.3f, so an exact
    // comparison holds.
    EXPECT_EQ(body->radius, 0.3f);
    EXPECT_EQ(body->height, 1.8f);
}
}  // namespace
