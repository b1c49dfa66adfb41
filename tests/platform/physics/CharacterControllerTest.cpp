/*
 * Checks how CharacterController::Move carries a body through a world of box colliders: it slides
 * along solids, passes through triggers, and does nothing while switched off. Each test starts
 * with a fresh body at (0, 1, 0), and adds walls or a second body around it. Move takes effect at
 * once, so positions are checked without running a frame; only the trigger callback needs one.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
class CharacterControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, as the node made next needs the engine it prepares.
        EngineFixture::SetUp();
        body = Node::Create("player")->AddComponent<CharacterController>();
        body->node()->set_position({0, 1, 0});
    }

    // The position is the box's centre, so a face lies half the size away from it. The collider is
    // returned for callers that go on to change it.
    static BoxCollider* Wall(const char* name, glm::vec3 at, glm::vec3 size) {
        Node* n = Node::Create(name);
        n->set_position(at);
        auto* box = n->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    CharacterController* body = nullptr;
};

// The tolerance of 2e-3 leaves room for a small gap between body and wall.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-3f) << what << " axis " << i;
}

TEST_F(CharacterControllerTest, SlidesAlongSolidsAndStopsAtThem) {
    Wall("east", {3, 1, 0}, {1, 4, 20});   // face at x = 2.5
    Wall("north", {0, 1, 3}, {20, 4, 1});  // face at z = 2.5
    const struct {
        const char* what;
        glm::vec3 motion;
        // The body stops one radius (0.5) short of a face: 2.5 - 0.5 = 2. Only the blocked part of
        // the motion is lost, so (5, 0, -4) still covers its full -4 along z.
        glm::vec3 end;
    } cases[] = {
        {"free", {1, 0, -2}, {1, 1, -2}},
        {"into the east wall", {5, 0, 0}, {2, 1, 0}},
        {"along the east wall", {5, 0, -4}, {2, 1, -4}},
        {"into the corner", {6, 0, 6}, {2, 1, 2}},
        {"a tiny step", {0.001f, 0, 0}, {0.001f, 1, 0}},
    };
    for (const auto& c : cases) {
        // The walls stay for the whole loop, so only the body has to go back to the start.
        body->node()->set_position({0, 1, 0});
        body->Move(c.motion);
        ExpectNear(body->node()->position(), c.end, c.what);
    }
}

TEST_F(CharacterControllerTest, WalksThroughTriggersAndTheyHearIt) {
    struct Zone : Component {
        int enters = 0;
        void OnTriggerEnter(Collider*) override { ++enters; }
    };
    BoxCollider* trigger = Wall("zone", {3, 1, 0}, {1, 4, 4});
    trigger->isTrigger = true;
    Zone* zone = trigger->node()->AddComponent<Zone>();
    // Ends at the centre of the zone; a solid box there would have stopped the body at x = 2.
    body->Move({3, 0, 0});
    ExpectNear(body->node()->position(), {3, 1, 0}, "through the trigger");
    Frames(1);
    EXPECT_EQ(zone->enters, 1);
}

TEST_F(CharacterControllerTest, SwitchedOffItNeitherMovesNorBlocks) {
    body->set_enabled(false);
    LogCapture log;
    body->Move({1, 0, 0});
    EXPECT_EQ(body->node()->position(), glm::vec3(0, 1, 0));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"CharacterController.Move: player is switched off"});

    // A teleport while off may land it inside another body; the other walks through it.
    auto* other = Node::Create("other")->AddComponent<CharacterController>();
    other->node()->set_position({-2, 1, 0});
    // The path from x = -2 to 2 crosses the switched-off body at x = 0.
    other->Move({4, 0, 0});
    ExpectNear(other->node()->position(), {2, 1, 0}, "past the switched-off body");
    body->set_enabled(true);
    other->Move({-4, 0, 0});
    // Two radii of 0.5 keep the centres 1 apart, so coming from x = 2 it stops at x = 1.
    ExpectNear(other->node()->position(), {1, 1, 0}, "stopped by it again");
}
}  // namespace
