/*
 * Builds small node trees inside an engine fixture and checks what lookups, sibling order,
 * reparenting, Euler angles and LookAt give back. Positions, directions and angles go through a
 * tolerance helper, since rotation arithmetic does not land on exact decimals. Pointers, paths and
 * indices are compared exactly.
 */
#include <glm/gtc/epsilon.hpp>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"
#include "support/EngineFixture.h"

namespace {
using NodeTest = EngineFixture;

// The tolerance applies to x, y and z separately. It knows nothing of angles wrapping round, so
// 360 would not match 0.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

TEST_F(NodeTest, FindsDescendantsBySlashPathIncludingInactiveOnes) {
    Node* root = Node::Create("Bg");
    Node* line = Node::Create("Line", root);
    Node* route = Node::Create("Route0", line);
    Node* excavator = Node::Create("Excavator", route);
    route->SetActive(false);

    // Node::Find takes a path below the node, so "Bg" is left out here, while the scene's search
    // further down starts with the root's own name. An empty path gives the node itself.
    EXPECT_EQ(root->Find("Line/Route0/Excavator"), excavator);
    EXPECT_EQ(root->Find("Line/Route9"), nullptr);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(Scene::Current().Find("Bg/Line/Route0"), route);
    EXPECT_EQ(excavator->Path(), "Bg/Line/Route0/Excavator");
}

TEST_F(NodeTest, SiblingIndexOrdersChildren) {
    Node* parent = Node::Create("Panel");
    Node* a = Node::Create("a", parent);
    Node* b = Node::Create("b", parent);
    Node* c = Node::Create("c", parent);
    // Moving c to index 0 pushes a and b up by one, and sending a to the end then leaves c, b, a.
    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->children(), (std::vector<Node*>{c, a, b}));
    a->SetAsLastSibling();
    EXPECT_EQ(parent->children(), (std::vector<Node*>{c, b, a}));
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->GetChild(7), nullptr);
}

TEST_F(NodeTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
    Node* a = Node::Create("a");
    a->set_localPosition({10, 0, 0});
    a->set_localEulerAngles({0, 90, 0});
    Node* child = Node::Create("child");
    child->set_position({10, 0, 5});

    child->SetParent(a);
    ExpectNear(child->position(), {10, 0, 5});
    // The child lies (0, 0, 5) from a in world space. The parent's yaw of 90 turns its own -X to
    // world +Z, so the same place is (-5, 0, 0) locally.
    ExpectNear(child->localPosition(), {-5, 0, 0});

    Node* other = Node::Create("other");
    other->set_localPosition({1, 2, 3});
    other->SetParent(a, false);
    ExpectNear(other->localPosition(), {1, 2, 3});
}

TEST_F(NodeTest, ANodeCannotBecomeItsOwnDescendant) {
    LogCapture log;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST_F(NodeTest, EulerAnglesFollowTheDocumentedConvention) {
    const struct {
        glm::vec3 euler;
        glm::vec3 forward;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},  // yaw turns +Z towards +X
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
        {{0, 180, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        Node* n = Node::Create("n");
        n->set_eulerAngles(c.euler);
        ExpectNear(n->forward(), c.forward);
    }
    Node* n = Node::Create("n");
    // The getter reports a negative yaw in its positive form: -45 + 360 = 315.
    n->set_eulerAngles({30, -45, 10});
    ExpectNear(n->eulerAngles(), {30, 315, 10});
}

TEST_F(NodeTest, LookAtPointsForwardAtTheTarget) {
    Node* n = Node::Create("n");
    n->set_position({1, 0, 1});
    n->LookAt({1, 0, 5});
    ExpectNear(n->forward(), {0, 0, 1});
    n->LookAt({5, 0, 1});
    ExpectNear(n->forward(), {1, 0, 0});
    ExpectNear(n->eulerAngles(), {0, 90, 0});
    ExpectNear(n->up(), {0, 1, 0});
}

TEST_F(NodeTest, WorldTransformComposesParentScaleAndRotation) {
    Node* parent = Node::Create("p");
    parent->set_localScale({2, 2, 2});
    parent->set_localEulerAngles({0, 90, 0});
    parent->set_localPosition({0, 1, 0});
    Node* child = Node::Create("c", parent);
    child->set_localPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and the parent's position lifts it to (2, 1, 0).
    ExpectNear(child->position(), {2, 1, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
}
}  // namespace
