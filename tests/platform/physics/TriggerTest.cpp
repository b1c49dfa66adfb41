/*
 * Checks when colliders report OnTriggerEnter and OnTriggerExit as they move, change, switch off
 * or are destroyed. Recorder components append what they hear to the global g_events, and Take
 * hands the list over and empties it, so an expectation covers only what happened since the last
 * Take. Most changes are noticed when a frame runs, so the tests change something, call Frames,
 * then Take. The order of events is part of what is checked: it follows the order in which the
 * colliders were created.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace {
// Shared by the recorders of a test and outlives it, which is why SetUp empties it.
std::vector<std::string> g_events;

// std::exchange returns the old list and leaves an empty one in a single step.
std::vector<std::string> Take() { return std::exchange(g_events, {}); }

// Writes "listener.Enter(other)" or "listener.Exit(other)", by node names.
struct Recorder : Component {
    void OnTriggerEnter(Collider* other) override {
        g_events.push_back(node()->name() + ".Enter(" + other->node()->name() + ")");
    }
    void OnTriggerExit(Collider* other) override {
        g_events.push_back(node()->name() + ".Exit(" + other->node()->name() + ")");
    }
};

class TriggerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Take();
    }

    static SphereCollider* Ball(const std::string& name, glm::vec3 at, bool trigger = true) {
        Node* n = Node::Create(name);
        n->set_position(at);
        // Sits on the same node as the collider, as callbacks go to the components of the
        // collider's node. Being a component of its own, it can be switched off while the collider
        // stays on.
        n->AddComponent<Recorder>();
        auto* sphere = n->AddComponent<SphereCollider>();
        sphere->isTrigger = trigger;
        return sphere;
    }
    static BoxCollider* Crate(const std::string& name, glm::vec3 at, bool trigger = true) {
        Node* n = Node::Create(name);
        n->set_position(at);
        n->AddComponent<Recorder>();
        auto* box = n->AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        return box;
    }
};

TEST_F(TriggerTest, EnterOnceWhileInsideThenExit) {
    SphereCollider* car = Ball("car", {-5, 0, 0});
    Crate("dig", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    car->node()->set_position({-0.9f, 0, 0});  // radius 0.5 reaches the box face at -0.5
    // Three frames inside still give one Enter per side, so a lasting overlap is not reported
    // again.
    Frames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"car.Enter(dig)", "dig.Enter(car)"}));
    // The near side of the ball is now at 1.1 - 0.5 = 0.6, past the face at 0.5.
    car->node()->set_position({1.1f, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"car.Exit(dig)", "dig.Exit(car)"}));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerOnDifferentNodesCount) {
    Ball("solidA", {0, 0, 0}, false);
    Ball("solidB", {0.5f, 0, 0}, false);
    // One node carrying both a trigger and a solid that overlap; colliders of the same node make
    // no pair. It stands at x = 20 to stay clear of the two solids, which overlap but have no
    // trigger between them.
    Node* both = Node::Create("both");
    both->AddComponent<Recorder>();
    both->AddComponent<SphereCollider>()->isTrigger = true;
    both->AddComponent<BoxCollider>();
    both->set_position({20, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(TriggerTest, ShapesFollowScaleAndRotation) {
    BoxCollider* zone = Crate("zone", {0, 0, 0});
    SphereCollider* probe = Ball("probe", {0, 0, 0});
    probe->radius = 0.1f;
    // Inside the box's corner region before it turns, outside after a 45° turn.
    probe->node()->set_position({0.45f, 0, 0.45f});
    Frames(1);
    EXPECT_EQ(Take().size(), 2u);
    // The probe is 0.636 from the centre along the diagonal. After the turn a face lies across
    // that diagonal at 0.5, and 0.636 - 0.1 = 0.536 no longer reaches it.
    zone->node()->set_localEulerAngles({0, 45, 0});
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"zone.Exit(probe)", "probe.Exit(zone)"}));

    // A scaled parent scales the child's sphere too.
    Node* parent = Node::Create("parent");
    probe->node()->SetParent(parent);
    // Only x is scaled, yet the gap to close lies along z. The sphere has to take the largest
    // scale for its radius: 0.75 - 0.3 = 0.45 is inside the face at 0.5.
    parent->set_localScale({3, 1, 1});
    probe->node()->set_position({0, 0, 0.75f});  // radius 0.1 * 3 reaches the box face at 0.5
    zone->node()->set_localEulerAngles({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Take().size(), 2u);
}

// A standing collider keeps its volume from frame to frame; a change to the
// fields that size or place it must still count at the next step.
TEST_F(TriggerTest, AChangedFieldMovesTheVolumeOfAStandingCollider) {
    // The field touching is the state after the change. The ball reaches x = 0.5 and the crate
    // starts at 1.5, so they begin apart; a radius of 1.6, or a crate 3.2 wide whose face moves to
    // 0.4, closes the gap. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const struct {
        const char* change;
        void (*apply)(SphereCollider* ball, BoxCollider* crate);
        bool touching;
    } cases[] = {
        {"a larger radius reaches the crate", [](SphereCollider* ball, BoxCollider*) { ball->radius = 1.6f; }, true},
        {"a centre moved onto the crate",
         [](SphereCollider* ball, BoxCollider*) {
             ball->center = {2, 0, 0};
         },
         true},
        {"a larger crate reaches the ball",
         [](SphereCollider*, BoxCollider* crate) {
             crate->size = {3.2f, 1, 1};
         },
         true},
        {"a crate's centre moved away",
         [](SphereCollider*, BoxCollider* crate) {
             crate->center = {0, 9, 0};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        SphereCollider* ball = Ball("ball", {0, 0, 0});
        BoxCollider* crate = Crate("crate", {2, 0, 0});
        // A case must begin in the opposite state, or its change would raise no event.
        const bool touchingBefore = !c.touching;
        if (touchingBefore) crate->size = {3.2f, 1, 1};
        Frames(1);
        EXPECT_EQ(Take().size(), touchingBefore ? 2u : 0u);
        c.apply(ball, crate);
        Frames(1);
        // Two events in either direction: both sides hear an Enter or both hear an Exit.
        EXPECT_EQ(Take().size(), 2u);
        ball->node()->Destroy();
        crate->node()->Destroy();
        // Lets the destroyed pair leave the world, and Take then drops any events of that, so the
        // next case starts empty.
        Frames(1);
        Take();
    }
}

TEST_F(TriggerTest, LeavingTheWorldWhileInsideReportsTheExit) {
    const struct {
        const char* how;
        void (*leave)(SphereCollider*);
        // Who hears the exit depends on what went away. If only the collider is gone, the car's
        // recorder is still active and hears it too; if the whole node is inactive or destroyed,
        // only the other side does.
        std::vector<std::string> heard;
    } cases[] = {
        {"collider disabled", [](SphereCollider* c) { c->set_enabled(false); }, {"car.Exit(dig)", "dig.Exit(car)"}},
        {"node deactivated", [](SphereCollider* c) { c->node()->SetActive(false); }, {"dig.Exit(car)"}},
        {"node destroyed", [](SphereCollider* c) { c->node()->Destroy(); }, {"dig.Exit(car)"}},
        {"collider destroyed", [](SphereCollider* c) { c->Destroy(); }, {"car.Exit(dig)", "dig.Exit(car)"}},
    };
    for (const auto& c : cases) {
        // The nodes of the previous case have the same names and places, so they must go first.
        Engine::Reset();
        SphereCollider* car = Ball("car", {0, 0, 0});
        Crate("dig", {0, 0, 0});
        Frames(1);
        Take();
        c.leave(car);
        // The second frame would show an exit that is reported twice.
        Frames(2);
        EXPECT_EQ(Take(), c.heard) << c.how;
    }
}

TEST_F(TriggerTest, ComingBackIntoTheWorldEntersAgain) {
    SphereCollider* car = Ball("car", {0, 0, 0});
    Crate("dig", {0, 0, 0});
    Frames(1);
    car->node()->SetActive(false);
    Frames(1);
    Take();
    car->node()->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"car.Enter(dig)", "dig.Enter(car)"}));
    // Pairs are compared from one step to the next, so a state that comes and goes in between
    // leaves no trace.
    car->node()->SetActive(false);
    car->node()->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "off and on again between two frames is no change";
}

TEST_F(TriggerTest, InactiveComponentsHearNothing) {
    SphereCollider* car = Ball("car", {0, 0, 0});
    Crate("dig", {0, 0, 0});
    // Only the listener is off. The car's collider stays in the world, so the crate still hears it
    // enter.
    car->node()->GetComponent<Recorder>()->set_enabled(false);
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{"dig.Enter(car)"});
}

TEST_F(TriggerTest, ExitsComeFirstThenEntersInCreationOrder) {
    SphereCollider* first = Ball("first", {0, 0, 0});
    SphereCollider* second = Ball("second", {10, 0, 0});
    Crate("zoneA", {0, 0, 0});
    Crate("zoneB", {10, 0, 0});
    Frames(1);
    Take();
    // Swap places: both leave their zone and enter the other in the same frame.
    first->node()->set_position({10, 0, 0});
    second->node()->set_position({0, 0, 0});
    Frames(1);
    // The exits of all pairs come before the first enter. Within each group the pairs follow the
    // creation order of their balls, and within a pair the collider created earlier hears it
    // first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Exit(zoneA)", "zoneA.Exit(first)", "second.Exit(zoneB)",
                                                "zoneB.Exit(second)", "first.Enter(zoneB)", "zoneB.Enter(first)",
                                                "second.Enter(zoneA)", "zoneA.Enter(second)"}));
}

// Destroys whatever enters it.
struct Crusher : Component {
    // Destroys the node while events are still being delivered, so delivery must cope with a
    // collider that goes away in the middle.
    void OnTriggerEnter(Collider* other) override { other->node()->Destroy(); }
};

TEST_F(TriggerTest, ABodyDestroyedByAnEnterHandlerLeavesInTheSameFrame) {
    Ball("car", {0, 0, 0});
    // Added after the crate's own Recorder, so the press has both components and its Enter is
    // written as well as acted on.
    Crate("press", {0, 0, 0})->node()->AddComponent<Crusher>();
    Frames(1);
    // The press hears the exit without waiting for another frame; the destroyed car no longer
    // hears anything. The next frame must not report it again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"car.Enter(press)", "press.Enter(car)", "press.Exit(car)"}));
    Frames(1);
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(TriggerTest, AnUnloadedSceneLeavesKeptTriggersClean) {
    Crate("kept", {0, 0, 0})->node()->set_keepAlive(true);
    Ball("car", {0, 0, 0});
    Frames(1);
    Take();
    Scene::Current().UnloadNonPersistent();
    // No frame runs between the unload and this check, so the exit is reported by the unload
    // itself.
    EXPECT_EQ(Take(), std::vector<std::string>{"kept.Exit(car)"});
    Ball("car2", {0, 0, 0});
    Frames(1);
    // The kept crate is older than the new ball, so it hears the enter first.
    EXPECT_EQ(Take(), (std::vector<std::string>{"kept.Enter(car2)", "car2.Enter(kept)"}));
}
}  // namespace
