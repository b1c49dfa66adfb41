/*
 * Drives effects from the shipped templates through their whole life: a node comes out of the
 * object pool, its particles play, and after a given number of seconds it is switched off and
 * filed for reuse. The tests reach the pool both through FxMgr and directly, and they share its
 * singleton, which the fixture sets up again before each test. Lifetimes are checked by counting
 * frames at 60 a second, so a change in when a routine first runs or ends shows up as an error of
 * one frame.
 */
#include <set>

#include "fx/FxComponents.h"
#include "fx/FxCtrl.h"
#include "fx/FxMgr.h"
#include "fx/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {
using Orvel::FxMgr;

// The game's own effect templates under assets/Prefab/Particle.
class FxTest : public EngineFixture {
protected:
    ObjectPool* pool = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        RegisterFxComponents();
        UseAssets(RAILMINE_SOURCE_ASSETS);
        pool = &ObjectPool::Instance();
        pool->Init();
    }
    // Free nodes are listed under the node's own name, such as Effect_work01(Clone), not under the
    // template name. A name with no list yet counts as not in the pool, and find is used so that
    // asking does not create an empty list.
    bool InPool(Node* fx) const {
        const auto it = pool->poolDic.find(fx->name());
        return it != pool->poolDic.end() &&
               std::find(it->second.begin(), it->second.end(), Ref<Node>(fx)) != it->second.end();
    }
};

TEST_F(FxTest, EveryEffectTheGameNamesIsATemplateWithParticles) {
    for (const char* name : {"Effect_Upgrade", "SmokeDragon", "SmokeAppear", "Effect_work01", "Effect_work02",
                             "Effect_work03", "Text_Income"}) {
        // A new capture for each name ties any logged line to the template being loaded. The
        // message below calls front() on the lines, which is fine because it is evaluated only
        // when the check fails, and then there is a line.
        LogCapture log;
        Node* fx = pool->Get("Particle", name, false);
        ASSERT_NE(fx, nullptr) << name;
        EXPECT_TRUE(log.Lines().empty()) << name << ": " << log.Lines().front().text;
        auto* ctrl = fx->GetComponent<FxCtrl>();
        ASSERT_NE(ctrl, nullptr) << name;
        EXPECT_FALSE(ctrl->particleSystems.empty()) << name;
        for (const Ref<ParticleSystem>& ps : ctrl->particleSystems) {
            ASSERT_NE(ps, nullptr) << name;
            EXPECT_FALSE(ps->playOnAwake) << name << ": the effect decides when its particles play";
        }
    }
    auto* income = pool->Get("Particle", "Text_Income", false)->GetComponent<FxCtrl_TextPro>();
    ASSERT_NE(income, nullptr);
    ASSERT_NE(income->text, nullptr);
    EXPECT_EQ(income->text->node()->name(), "Text");
}

TEST_F(FxTest, AnAttachedEffectPlaysAtItsParentsOriginThenGoesBackToThePool) {
    Node* dragon = Node::Create("Dragon");
    dragon->set_position({4, 1, -2});
    dragon->set_eulerAngles({0, 45, 0});
    // CreateFxF makes the effect a child of the given node, so it follows that node. CreateFx,
    // used in the later tests, leaves it under the pool's root and copies the placement.
    Node* fx = FxMgr::Instance().CreateFxF("Particle", "Effect_Upgrade", dragon, 2);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), dragon);
    EXPECT_EQ(fx->localPosition(), glm::vec3(0));
    EXPECT_NEAR(glm::distance(fx->position(), dragon->position()), 0, 1e-5);
    for (const Ref<ParticleSystem>& ps : fx->GetComponent<FxCtrl>()->particleSystems) EXPECT_TRUE(ps->isPlaying());

    // Two seconds are 120 frames: the effect must still be out after 119 and be gone on the next
    // one.
    Frames(119);
    EXPECT_TRUE(fx->activeSelf());
    Frames(1);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(InPool(fx));
    EXPECT_EQ(fx->parent(), dragon) << "handed back under the parent it was given";
    for (const Ref<ParticleSystem>& ps : fx->GetComponent<FxCtrl>()->particleSystems) EXPECT_FALSE(ps->isPlaying());
}

TEST_F(FxTest, OverlappingEffectsUseTwoNodesAndALaterOneReusesTheFirst) {
    Node* anchor = Node::Create("Excavator");
    anchor->set_position({1, 2, 3});
    anchor->set_eulerAngles({0, 90, 0});
    FxMgr::Instance().CreateFx("Particle", "SmokeAppear", anchor, 1);
    Node* first = pool->PoolTrans()->GetChild(0);
    EXPECT_NEAR(glm::distance(first->position(), anchor->position()), 0, 1e-5);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(first->rotation(), anchor->rotation())), 1, 1e-5);
    Frames(30);
    // The first effect is 30 frames into its 60, so it is not free and a second node has to be
    // made. It ends at frame 90, which the 60 frames below just reach.
    FxMgr::Instance().CreateFx("Particle", "SmokeAppear", anchor, 1);
    ASSERT_EQ(pool->PoolTrans()->childCount(), 2);
    Node* second = pool->PoolTrans()->GetChild(1);
    Frames(60);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Both nodes are free by now. The one handed back first is reused, and it must take the new
    // position instead of keeping the anchor's.
    Node* third = FxMgr::Instance().CreateFx("Particle", "SmokeAppear", glm::vec3(7, 0, 0), 1);
    EXPECT_EQ(third, first);
    EXPECT_EQ(third->position(), glm::vec3(7, 0, 0));
    EXPECT_TRUE(third->activeSelf());
}

TEST_F(FxTest, AThousandEffectsLeaveThePoolAtItsPeakWithNoNewNodes) {
    std::set<Node*> distinct;
    size_t peak = 0;
    std::vector<Node*> spawned;
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 10; ++i) {
            Node* fx =
                FxMgr::Instance().CreateFx("Particle", "Effect_work01", glm::vec3(static_cast<float>(i), 0, 0), 0.25f);
            distinct.insert(fx);
            spawned.push_back(fx);
        }
        // Active nodes are counted after the frame's ten are spawned and before time moves on,
        // which is when the number out at once is highest.
        peak = std::max<size_t>(
            peak, std::count_if(distinct.begin(), distinct.end(), [](Node* n) { return n->activeSelf(); }));
        Frames(1);
    }
    EXPECT_EQ(spawned.size(), 1000u);
    const int nodes = Scene::Current().nodeCount();
    // Longer than the 15 frames an effect lives, so the last ones are back before the lists are
    // counted.
    Frames(30);
    EXPECT_EQ(distinct.size(), peak) << "the pool grew only to the most effects out at once";
    EXPECT_EQ(pool->poolDic["Effect_work01(Clone)"].size(), peak);
    EXPECT_EQ(Scene::Current().nodeCount(), nodes);
    EXPECT_LE(peak, 170u);  // 10 a frame living 15 frames, plus the frame that hands them back
}

TEST_F(FxTest, ATemplateWithoutFxCtrlIsLoggedAndStillHandedBackOnTime) {
    // Putting a template into GODic by hand lets the pool find it by name without a file. An empty
    // object gives a node with no components, hence no FxCtrl.
    pool->GODic["Bare"] = SceneTemplate::FromJson(nlohmann::json::object(), "Bare");
    LogCapture log;
    Node* bare = FxMgr::Instance().CreateFx("Particle", "Bare", glm::vec3(0), 0.5f);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"FxMgr: Bare(Clone) has no FxCtrl to play"});
    Frames(30);
    EXPECT_TRUE(InPool(bare));
    EXPECT_EQ(FxMgr::Instance().CreateFxF("Particle", "Missing", nullptr, 1), nullptr);
}

TEST_F(FxTest, FxCtrlRoutinesRunInOrder) {
    Node* fx = pool->Get("Particle", "SmokeAppear", false);
    auto* ctrl = fx->GetComponent<FxCtrl>();
    std::vector<std::string> steps;
    RoutineRunner::Current().Start(ctrl->OnPlayToEnd(
        0.5f, [&] { steps.push_back("mid"); }, [&] { steps.push_back("end"); }));
    // Starting the routine plays the particles at once, but the first callback waits for the next
    // frame. The second comes half a second after that, so 31 frames cover both.
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(ctrl->particleSystems[0]->isPlaying());
    Frames(1);
    EXPECT_EQ(steps, std::vector<std::string>{"mid"});
    Frames(30);
    EXPECT_EQ(steps, (std::vector<std::string>{"mid", "end"}));
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(ctrl->particleSystems[0]->node()->activeSelf());

    // This overload needs no runner: it switches the effect back on and starts its own routine.
    // 0.25 s are 15 frames.
    ctrl->OnPlayToEnd(0.25f);
    EXPECT_TRUE(fx->activeSelf());
    Frames(15);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(FxTest, CountdownsRunOnTheEffectAndCanBeStopped) {
    Node* fx = pool->Get("Particle", "SmokeAppear", false);
    auto* ctrl = fx->GetComponent<FxCtrl>();
    int calls = 0;
    const RoutineHandle handle = ctrl->StartCoutDown([&] { ++calls; }, 0.5f);
    EXPECT_EQ(ctrl->COCountDown, handle);
    Frames(30);
    EXPECT_EQ(calls, 1);
    // A finished countdown clears its handle, so the field tells whether one is pending.
    EXPECT_FALSE(ctrl->COCountDown);

    // A countdown that restarts itself can still be stopped.
    std::function<void()> again = [&] {
        ++calls;
        ctrl->StartCoutDown(again, 0.5f);
    };
    // The callback starts the next countdown while the old one is still finishing. The handle must
    // then belong to the new one, because clearing it afterwards would leave OnPlayerEndEarly with
    // nothing to stop.
    ctrl->StartCoutDown(again, 0.5f);
    Frames(30);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(ctrl->COCountDown);
    ctrl->OnPlayerEndEarly();
    Frames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ctrl->COCountDown);

    ctrl->StartCoutDown([&] { ++calls; }, 0.5f);
    fx->SetActive(false);  // the countdown belongs to the effect
    Frames(60);
    EXPECT_EQ(calls, 2);
}

TEST_F(FxTest, DelayShowRunsTheStartNowAndTheEndLater) {
    std::vector<int> order;
    FxMgr::Instance().DelayShow([&] { order.push_back(1); }, [&] { order.push_back(2); }, 0.5f);
    // Either callback may be null. Nothing is run for it, neither now nor when the delay ends.
    FxMgr::Instance().DelayShow(nullptr, nullptr, 0.5f);
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(30);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
