/*
 * Covers the health arithmetic of CharStatus and the life of a health bar: taking a node,
 * following its owner, showing a fill and handing the node back. TestBar supplies the nodes and
 * records the ones returned, so the tests can tell a reused node from a new one. A bar takes its
 * node in SetData, so whatever the node must carry has to be set up through `dress` before that
 * call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Orvel/combat/BloodBar.h"
#include "Orvel/combat/CharStatus.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace {
using namespace Orvel;
using namespace Orvel::SimpleView;

TEST(CharStatus, HurtReportsTheLastOfTheHealth) {
    const struct {
        float health, damage;
        bool dead;
        // Damage of 3 against a health of 1 leaves 0, not -2. A status that starts at 0 reports
        // death even when hurt by 0.
        float left;
    } cases[] = {{1, 0.5f, false, 0.5f}, {1, 1, true, 0}, {1, 3, true, 0}, {1, 0, false, 1}, {0, 0, true, 0}};
    for (const auto& c : cases) {
        CharStatus status;
        status.SetData(c.health, 2);
        EXPECT_EQ(status.Hurt(c.damage), c.dead) << c.health << " hurt by " << c.damage;
        EXPECT_EQ(status.health, c.left) << c.health << " hurt by " << c.damage;
        EXPECT_EQ(status.isDeath(), c.dead);
    }
}

TEST(CharStatus, RateAndFullnessFollowTheHealth) {
    CharStatus status;
    status.SetData(4, 1);
    EXPECT_TRUE(status.isFully());
    EXPECT_EQ(status.healthRate(), 1);
    status.Hurt(1);
    EXPECT_FALSE(status.isFully());
    // Hurting 4 by 1 leaves 3, and 3 / 4 is exact in a float, so plain equality is enough.
    EXPECT_EQ(status.healthRate(), 0.75f);
    EXPECT_EQ(status.healthMax, 4);
    EXPECT_EQ(status.attack, 1);
}

enum class BarKind { Enemy };

// A bar whose nodes come from the test and go back to it.
template <template <class> class Bar>
class TestBar : public Bar<BarKind> {
public:
    int modelsTaken = 0;
    std::vector<Node*> recycled;
    // By default the node gets no component, which is enough for the tests that only look at
    // position and visibility.
    std::function<void(Node*)> dress = [](Node*) {};

    Node* GetModel() override {
        ++modelsTaken;
        Node* model = Node::Create("Bar");
        dress(model);
        return model;
    }

protected:
    // The node is only written down, not destroyed, so a test can still compare its pointer
    // afterwards.
    void RecycleModel(Node* model) override { recycled.push_back(model); }
};

using BloodBarTest = EngineFixture;

TEST_F(BloodBarTest, ABarStaysHiddenUntilShownAndThenFollows) {
    Node* enemy = Node::Create("Enemy");
    enemy->set_position({1, 0, 2});
    TestBar<BloodBarImg> bar;
    bar.SetData(BarKind::Enemy, enemy, 1.5f);
    ASSERT_TRUE(bar.ObjGo);
    EXPECT_EQ(bar.ObjGo, bar.transObj);
    EXPECT_FALSE(bar.ObjGo->activeSelf()) << "hidden until the first Update(true)";
    // The third argument of SetData is the height above the owner: (1, 0, 2) raised by 1.5 gives
    // (1, 1.5, 2).
    EXPECT_EQ(bar.ObjGo->position(), glm::vec3(1, 1.5f, 2));

    enemy->set_position({4, 0, 2});
    bar.Update(false);
    EXPECT_FALSE(bar.ObjGo->activeSelf());
    EXPECT_EQ(bar.ObjGo->position(), glm::vec3(1, 1.5f, 2)) << "not shown, not moved";
    bar.Update(true);
    EXPECT_TRUE(bar.ObjGo->activeSelf());
    EXPECT_EQ(bar.ObjGo->position(), glm::vec3(4, 1.5f, 2));
    enemy->set_position({5, 0, 2});
    bar.Update(false);
    EXPECT_TRUE(bar.ObjGo->activeSelf()) << "a visible bar stays";
    EXPECT_EQ(bar.ObjGo->position(), glm::vec3(4, 1.5f, 2)) << "where it was";
}

TEST_F(BloodBarTest, ABarKeepsItsNodeUntilCleared) {
    Node* first = Node::Create("First");
    Node* second = Node::Create("Second");
    second->set_position({0, 0, 9});
    TestBar<BloodBarImg> bar;
    bar.SetData(BarKind::Enemy, first, 1);
    Node* model = bar.ObjGo.get();
    bar.Update(true);
    bar.SetData(BarKind::Enemy, second, 2);
    EXPECT_EQ(bar.ObjGo.get(), model) << "a second arming keeps the node";
    EXPECT_EQ(bar.modelsTaken, 1);
    EXPECT_EQ(model->position(), glm::vec3(0, 2, 9)) << "and only moves it";
    EXPECT_FALSE(model->activeSelf());

    bar.ClearData();
    EXPECT_EQ(bar.recycled, std::vector<Node*>{model});
    EXPECT_FALSE(bar.transObj);
    bar.Update(true);  // no node: nothing to show
    bar.ClearData();
    EXPECT_EQ(bar.recycled.size(), 1u) << "nothing more to hand back";
    bar.SetData(BarKind::Enemy, first, 1);
    // The first and the last SetData each took a node; the one between them reused the node it
    // had.
    EXPECT_EQ(bar.modelsTaken, 2);
}

TEST_F(BloodBarTest, AnImageBarFillsItsImage) {
    Node* enemy = Node::Create("Enemy");
    TestBar<BloodBarImg> bar;
    bar.dress = [](Node* model) { model->AddComponent<Image>(); };
    bar.SetData(BarKind::Enemy, enemy, 1);
    ASSERT_TRUE(bar.image);
    bar.SetFillAmount(0.25f);
    EXPECT_EQ(bar.image->fillAmount(), 0.25f);
}

TEST_F(BloodBarTest, ASpriteBarStretchesItsSprite) {
    // The expected values lie on straight lines: x is -0.6 * (1 - value) and the width is 0.1 +
    // 9.9 * value, so 0.5 gives -0.3 and 5.05. An empty bar keeps a sliver of 0.1.
    const struct { float value, x, width; } cases[] = {{0, -0.6f, 0.1f}, {0.5f, -0.3f, 5.05f}, {1, 0, 10}};
    Node* enemy = Node::Create("Enemy");
    TestBar<BloodBarRender> bar;
    bar.dress = [](Node* model) { model->AddComponent<SpriteRenderer>()->set_size({1, 0.4f}); };
    bar.SetData(BarKind::Enemy, enemy, 1);
    ASSERT_TRUE(bar.spriteRenderer);
    for (const auto& c : cases) {
        bar.SetFillAmount(c.value);
        EXPECT_NEAR(bar.ObjGo->localPosition().x, c.x, 1e-6) << c.value;
        EXPECT_NEAR(bar.spriteRenderer->size().x, c.width, 1e-5) << c.value;
        EXPECT_EQ(bar.spriteRenderer->size().y, 0.4f) << "height unchanged";
    }
}

TEST_F(BloodBarTest, ABarWithoutAModelDoesNothing) {
    Node* enemy = Node::Create("Enemy");
    // Used without the TestBar wrapper, the bar gets no node from its own GetModel, so every call
    // below has to cope with an empty ObjGo.
    BloodBarRender<BarKind> bar;
    bar.SetData(BarKind::Enemy, enemy, 1);
    bar.Update(true);
    bar.SetFillAmount(0.5f);
    bar.ClearData();
    EXPECT_FALSE(bar.ObjGo);
}

}  // namespace
