/*
 * Checks the two singleton bases: the plain one builds its object on first use, while the
 * component one looks for a live component in the scene and creates a node for it when there is
 * none. The tests run on the engine fixture, and the removal of nodes is checked after a stepped
 * frame.
 */
#include "core/CoDelegator.h"
#include "core/Singleton.h"
#include "core/SingletonMonoBehavior.h"
#include "support/EngineFixture.h"

namespace {
using SingletonTest = EngineFixture;

int g_constructed = 0;
struct Counted : Singleton<Counted> {
    Counted() { ++g_constructed; }
};

TEST_F(SingletonTest, PlainSingletonIsBuiltOnceOnFirstUse) {
    g_constructed = 0;
    // Asking whether an instance exists must not build one, so the count below still ends at just
    // 1.
    EXPECT_FALSE(Counted::HasInstance());
    Counted& first = Counted::Instance();
    EXPECT_EQ(&Counted::Instance(), &first);
    EXPECT_EQ(g_constructed, 1);
}

struct Hud : SingletonMonoBehavior<Hud> {};

TEST_F(SingletonTest, ComponentSingletonCreatesANodeNamedAfterItsType) {
    CoDelegator* delegator = CoDelegator::Instance();
    ASSERT_NE(delegator, nullptr);
    EXPECT_EQ(delegator->node()->name(), "CoDelegator");
    EXPECT_EQ(CoDelegator::Instance(), delegator);
    EXPECT_EQ(Scene::Current().roots().size(), 1u);
}

TEST_F(SingletonTest, ComponentSingletonFindsALiveOneFirst) {
    Hud* placed = Node::Create("UIRoot")->AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), placed);
}

TEST_F(SingletonTest, ASecondComponentDestroysItselfWithAWarning) {
    Hud* first = Hud::Instance();
    LogCapture log;
    Node* second = Node::Create("Second");
    second->AddComponent<Hud>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has instance destory Hud"));
    Frames(1);
    // The whole node goes, not just the extra component, and the first instance stays the one in
    // use.
    EXPECT_EQ(Scene::Current().Find("Second"), nullptr);
    EXPECT_EQ(Hud::Instance(), first);
}

TEST_F(SingletonTest, ADestroyedInstanceCountsAsAbsent) {
    Hud* first = Hud::Instance();
    first->node()->Destroy();
    Frames(1);
    Hud* again = Hud::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->node()->name(), "Hud");
    EXPECT_EQ(Scene::Current().roots().size(), 1u);
}
}  // namespace
