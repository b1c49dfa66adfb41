/*
 * Exercises pooled bullets from hand-out through arming, flight and hits to their release, using a
 * manager made for the tests. Recorded wraps each kind so that a hit is noted before the kind
 * reacts to it. A test places targets, takes a bullet, arms it with SetData, runs frames with Fly
 * and then reads the hits and the state. A bullet that is not yet armed still counts as free.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "Orvel/combat/BulletMgr.h"
#include "Orvel/combat/Bullets.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"

namespace {
using namespace Orvel;

// Unknown is the kind the factory refuses. Its position gives it the value 7, which the expected
// warning text quotes, so a kind added before it changes that text.
enum class Kind { Plain, ReBound, Arrow, Boom, Fire, Poi, Beam, Unknown };

// One target struck, and how the bullet stood at that moment.
struct Hit {
    IBulletEnemyView* view;
    long frame;
    bool bulletActive;
    ItemState bulletState;
};

// A standing bullet whose hits count once or on every frame, as armed.
class Beam : public GenericBulletMonoCtrl<NoneMover, LineDetector> {
public:
    // Each call builds a new mover and detector before SetData arms the bullet, so the same beam
    // can be armed again in mid-use.
    void Arm(bool once) {
        movable = std::make_unique<NoneMover>(node(), 0, glm::vec3(10, 0, 0));
        rayDetector = std::make_unique<LineDetector>(node(), 20, glm::vec3(10, 0, 0), layerMaskEnemy);
        SetData(1, once);
    }
};

class TestBulletMgr;

// A kit kind that registers under K and writes down every hit before doing what its kind does.
template <class Base, Kind K>
class Recorded : public Base {
public:
    std::vector<Hit> hits;
    void AddToMgr() override;
    void ClearToMgr() override;
    void Function(int layer, IBulletEnemyView* view) override {
        // The state is read before Base::Function runs, because the kind's reaction may end the
        // bullet and change it. Base is a template parameter, so inherited members need `this->`
        // to be found.
        hits.push_back({view, Time::frameCount(), this->node()->activeSelf(), this->GetState()});
        Base::Function(layer, view);
    }
};

using Plain = Recorded<BulletMonoCtrl, Kind::Plain>;
using ReBound = Recorded<BulletReBoundMonoCtrl, Kind::ReBound>;
using Arrow = Recorded<ArrowMonoCtrl, Kind::Arrow>;
using Boom = Recorded<BoomMonoCtrl, Kind::Boom>;
using Fire = Recorded<FireMonoCtrl, Kind::Fire>;
using Poi = Recorded<PoiMonoCtrl, Kind::Poi>;
using RecordedBeam = Recorded<Beam, Kind::Beam>;

class TestBulletMgr : public BulletMgr<Kind, TestBulletMgr> {
public:
    IBulletMonoCtrl* CreateView(Node* ObjGo, Kind state) override {
        switch (state) {
            case Kind::Plain: return ObjGo->AddComponent<Plain>();
            case Kind::ReBound: return ObjGo->AddComponent<ReBound>();
            case Kind::Arrow: return ObjGo->AddComponent<Arrow>();
            case Kind::Boom: return ObjGo->AddComponent<Boom>();
            case Kind::Fire: return ObjGo->AddComponent<Fire>();
            case Kind::Poi: return ObjGo->AddComponent<Poi>();
            case Kind::Beam: return ObjGo->AddComponent<RecordedBeam>();
            // Leads to the null return, which stands for a kind that cannot be made.
            case Kind::Unknown: break;
        }
        return nullptr;
    }
};

// These two bodies need the complete TestBulletMgr, while its CreateView needs the Recorded kinds,
// so they can only come after both.
template <class Base, Kind K>
void Recorded<Base, K>::AddToMgr() {
    TestBulletMgr::Instance().Add(K, this);
}
template <class Base, Kind K>
void Recorded<Base, K>::ClearToMgr() {
    TestBulletMgr::Instance().Clear(K, this);
}

class BulletTest : public EngineFixture {
protected:
    TestBulletMgr& mgr() { return TestBulletMgr::Instance(); }

    // A bullet of kind T, free, standing at `at`.
    template <class T, Kind K>
    T* Take(const glm::vec3& at) {
        // T must be the class that CreateView makes for K, since the cast gives null otherwise.
        // Arm the bullet before taking another of its kind, or the same one is handed out again.
        auto* bullet = dynamic_cast<T*>(mgr().GetView(K));
        bullet->node()->set_position(at);
        return bullet;
    }

    // A target ball on layer "Enemy".
    static IBulletEnemyView* Target(const glm::vec3& at, float radius = 0.5f) {
        Node* n = Node::Create("Enemy");
        // A target needs both the layer and the IBulletEnemyView mark; a collider on this layer
        // without the mark is not counted as a hit.
        n->set_layer(LayerMask::NameToLayer("Enemy"));
        n->set_position(at);
        n->AddComponent<SphereCollider>()->radius = radius;
        return n->AddComponent<IBulletEnemyView>();
    }

    // Frames of the engine with the manager's drive, as a launcher runs them.
    void Fly(int frames, float dt = Engine::kFixedStep) {
        for (int i = 0; i < frames; ++i) {
            // The engine steps first, so a hit in the first round carries the frame number start +
            // 1. The strike frames expected of the cloud depend on this order.
            Engine::Step(dt);
            mgr().Update();
        }
    }
};

TEST_F(BulletTest, FreeBulletsAreHandedOutBeforeNewOnes) {
    EXPECT_TRUE(mgr().JudgeBulletAllEnd()) << "no bullet yet";

    IBulletMonoCtrl* first = mgr().GetView(Kind::Fire);
    EXPECT_EQ(mgr().GetView(Kind::Fire), first) << "not armed yet, so still free";
    EXPECT_EQ(first->GetState(), ItemState::None);

    static_cast<Fire*>(first)->SetData(1, 0, 0, {10, 0, 0}, 1);
    EXPECT_FALSE(mgr().JudgeBulletAllEnd());
    IBulletMonoCtrl* second = mgr().GetView(Kind::Fire);
    EXPECT_NE(second, first);
    static_cast<Fire*>(second)->SetData(1, 0, 0, {10, 0, 0}, 1);

    first->ClearData();
    EXPECT_EQ(mgr().GetView(Kind::Fire), first) << "the older free bullet goes first";
    // GetView left this bullet free, so it is Add that marks it in use. The second Add finds it
    // already listed, and the list stays at two.
    mgr().Add(Kind::Fire, first);
    mgr().Add(Kind::Fire, first);
    EXPECT_EQ(mgr().DicBullet[Kind::Fire].size(), 2u) << "adding a known bullet only marks it";
    EXPECT_EQ(first->GetState(), ItemState::InUse);

    mgr().Clear();
    EXPECT_TRUE(mgr().JudgeBulletAllEnd());
    EXPECT_FALSE(first->node()->activeSelf()) << "recalled bullets are hidden";
}

TEST_F(BulletTest, AKindTheFactoryDoesNotMakeStoresNothing) {
    LogCapture log;
    EXPECT_EQ(mgr().GetView(Kind::Unknown), nullptr);
    EXPECT_EQ(mgr().DicBullet.count(Kind::Unknown), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GetView: no bullet of kind 7"));
    // A frame passes before the scene is checked, so that a node removal put off to the end of the
    // frame has taken effect.
    Frames(1);
    EXPECT_TRUE(Scene::Current().roots().empty()) << "the node made for it is gone";
}

TEST_F(BulletTest, TheFrameAFlightEndsStillLooksOnce) {
    // An arc of one unit at 120 units per second lands in its first frame, with the target just ahead.
    IBulletEnemyView* target = Target({1.3f, 0, 0}, 0.2f);
    auto* arrow = Take<Arrow, Kind::Arrow>({0, 0, 0});
    arrow->SetData(1, 120, {1, 0, 0}, 0, 0.5f, false);

    // The target's near side is at 1.3 - 0.2 = 1.1, just past the landing point at 1. The two
    // frames after the landing show that the freed arrow does not look again.
    Fly(3);
    ASSERT_EQ(arrow->hits.size(), 1u);
    EXPECT_EQ(arrow->hits[0].view, target);
    EXPECT_FALSE(arrow->hits[0].bulletActive) << "hidden before it looked";
    EXPECT_EQ(arrow->hits[0].bulletState, ItemState::None) << "freed before it looked";
}

TEST_F(BulletTest, ABoomLooksOnlyWhereItLands) {
    Target({2, 0, 0});                            // under the middle of the arc
    IBulletEnemyView* below = Target({4, 0, 0});  // where it lands
    auto* boom = Take<Boom, Kind::Boom>({0, 0, 0});
    boom->SetData(1, 4, {4, 0, 0}, 0, 1);

    Fly(120);
    // A boom that looked during its flight would also strike the target at x = 2, so a single hit,
    // on the one at x = 4, proves it looked only at the end.
    ASSERT_EQ(boom->hits.size(), 1u);
    EXPECT_EQ(boom->hits[0].view, below);
    EXPECT_EQ(boom->GetState(), ItemState::None);
}

TEST_F(BulletTest, OnceRayCountsATargetOncePerArming) {
    // The hits pile up over both armings: 1 and then 2 with once set, 10 and then 20 without. A
    // once beam that kept its memory of the target would stay at 1.
    const struct {
        bool once;
        size_t hitsIn10Frames;
    } cases[] = {{true, 1}, {false, 10}};
    for (const auto& c : cases) {
        Target({5, 0, 0});
        auto* beam = Take<RecordedBeam, Kind::Beam>({0, 0, 0});
        beam->Arm(c.once);
        Fly(10);
        EXPECT_EQ(beam->hits.size(), c.hitsIn10Frames) << "once " << c.once;
        beam->Arm(c.once);
        Fly(10);
        EXPECT_EQ(beam->hits.size(), 2 * c.hitsIn10Frames) << "re-armed, once " << c.once;
        // Clears the scene and the singletons between cases, so the target of the first case
        // cannot add to the hits of the second.
        Engine::Reset();
        ISingleton::DestroyAll();
    }
}

TEST_F(BulletTest, FireCountsEachTargetOnceAndBurnsOn) {
    IBulletEnemyView* nearer = Target({3, 0, 0});
    IBulletEnemyView* farther = Target({6, 0, 0});
    auto* fire = Take<Fire, Kind::Fire>({0, 0, 0});
    fire->SetData(1, 0, 0, {10, 0, 0}, 8);
    Fly(30);
    // Two targets over 30 frames would give 60 hits if every frame counted, so two hits mean one
    // for each target.
    ASSERT_EQ(fire->hits.size(), 2u);
    EXPECT_EQ(fire->hits[0].view, nearer);
    EXPECT_EQ(fire->hits[1].view, farther);
    EXPECT_EQ(fire->GetState(), ItemState::InUse) << "a beam never ends by itself";
}

TEST_F(BulletTest, ABulletStopsAtItsFirstTarget) {
    Target({5, 0, 0});
    auto* bullet = Take<Plain, Kind::Plain>({0, 0, 0});
    bullet->SetData(1, 30, {10, 0, 0}, 1, true);
    Fly(60);
    EXPECT_EQ(bullet->hits.size(), 1u);
    EXPECT_EQ(bullet->GetState(), ItemState::None);
    // The target's centre is at 5 and its radius is 0.5, so its near side is at 4.5.
    EXPECT_LT(bullet->node()->position().x, 4.5f) << "it stopped in front of the target";
}

TEST_F(BulletTest, AReboundingBulletTurnsTwiceAndEndsOnTheThirdHit) {
    // The target is within reach from the start, and a bullet that turns back
    // still looks along its first aim: it touches the target on three frames running.
    Target({6.5f, 0, 0});
    auto* bullet = Take<ReBound, Kind::ReBound>({5, 0, 0});
    bullet->SetData(1, 6, {20, 0, 0}, 3, 2);
    // With once set, the single target would count on the first hit only, and the bullet would
    // never reach its second turn or its end.
    ASSERT_FALSE(bullet->isOnceRay);

    std::vector<ItemState> stateAfterHit;
    for (int frame = 0; frame < 10 && bullet->GetState() == ItemState::InUse; ++frame) {
        const size_t before = bullet->hits.size();
        Fly(1);
        if (bullet->hits.size() == before) continue;
        stateAfterHit.push_back(bullet->GetState());
        // The direction is compared only while the bullet still flies, since the third hit ends it
        // instead of turning it. A dot product of 1 means the direction points exactly at the
        // origin; the position must not be the origin itself, which cannot be normalized.
        if (bullet->GetState() == ItemState::InUse) {
            const glm::vec3 toOrigin = -glm::normalize(bullet->node()->position());
            EXPECT_NEAR(glm::dot(glm::normalize(bullet->movable->direction), toOrigin), 1, 1e-5)
                << "turned towards the origin on hit " << bullet->hits.size();
        }
    }
    EXPECT_EQ(stateAfterHit, (std::vector<ItemState>{ItemState::InUse, ItemState::InUse, ItemState::None}));
    EXPECT_EQ(bullet->reboundTimes, 2);
}

TEST_F(BulletTest, DirectionLimitsEndAFlightAtTheBounds) {
    // SetDirLimit(Up 0, Down 10, Left -5, Right 5) round a bullet that starts at (0, 0, 5).
    const struct {
        glm::vec3 aim;
        int axis;  // 0 x, 2 z
        float bound;
        // Each aim differs from the start on one axis only, so just one of the four bounds can end
        // that flight.
        float sign;  // the way it travels along the axis
    } cases[] = {{{0, 0, 50}, 2, 10, 1}, {{0, 0, -50}, 2, 0, -1}, {{50, 0, 5}, 0, 5, 1}, {{-50, 0, 5}, 0, -5, -1}};
    // The distance covered in one frame, which is the most a bullet may overshoot its bound.
    const float step = 30 * Engine::kFixedStep;
    for (const auto& c : cases) {
        auto* bullet = Take<Plain, Kind::Plain>({0, 0, 5});
        bullet->SetData(1, 30, c.aim, 1, true);
        // The limits belong to the mover, so they are set after SetData has provided it.
        bullet->movable->SetDirLimit(0, 10, -5, 5);
        for (int frame = 0; frame < 100 && bullet->GetState() == ItemState::InUse; ++frame) Fly(1);
        ASSERT_EQ(bullet->GetState(), ItemState::None) << c.bound;
        // Multiplying by the sign lets one pair of checks serve both directions: at the bound -5,
        // a position of -5.2 becomes 5.2 and is compared with 5.
        const float reached = c.sign * bullet->node()->position()[c.axis];
        EXPECT_GE(reached, c.sign * c.bound) << c.bound;
        EXPECT_LT(reached, c.sign * c.bound + step) << "ended as soon as it got there, " << c.bound;
    }
}

TEST_F(BulletTest, AnArcRisesToItsHeightAndEndsAtItsAim) {
    // Quarter-second frames at 4 units per second: one unit a frame.
    const struct {
        glm::vec3 aim;
        int framesToLand;
        glm::vec3 afterTwoFrames;
    } cases[] = {
        {{4, 0, 0}, 4, {2, 2, 0}},  // halfway along, at the top of its 2-unit arc
        {{0, 0, 0}, 1, {0, 0, 0}},  // ends where it starts: lands at once
    };
    for (const auto& c : cases) {
        auto* arrow = Take<Arrow, Kind::Arrow>({0, 0, 0});
        arrow->SetData(1, 4, c.aim, 2, 0.1f, true);
        int frames = 0;
        while (arrow->GetState() == ItemState::InUse && frames < 10) {
            Fly(1, 0.25f);
            ++frames;
            // Only the first case gets here; the second lands on frame 1, so its afterTwoFrames is
            // not compared.
            if (frames == 2) {
                EXPECT_EQ(arrow->node()->position(), c.afterTwoFrames);
            }
        }
        EXPECT_EQ(frames, c.framesToLand);
        EXPECT_EQ(arrow->node()->position(), c.aim);
    }
}

TEST_F(BulletTest, ACloudStrikesEverySpaceUntilItsDuration) {
    // Quarter-second frames: half a second gathers in two, so the strike comes on the third.
    Target({0, 0, 1});
    auto* cloud = Take<Poi, Kind::Poi>({0, 0, 0});
    cloud->SetData(1, 0, {0, 0, 0}, 2, 0.5f, 2);
    const long start = Time::frameCount();
    Fly(20, 0.25f);

    std::vector<long> strikeFrames;
    for (const Hit& hit : cloud->hits) strikeFrames.push_back(hit.frame - start);
    // The gathering starts over after each strike, which puts the strikes three frames apart. The
    // duration of two seconds gathers in eight frames, so the ninth still strikes and the one due
    // on the twelfth does not come.
    EXPECT_EQ(strikeFrames, (std::vector<long>{3, 6, 9}));
    EXPECT_EQ(cloud->GetState(), ItemState::None);
    // Both counters are back at zero, so the next user of this pooled bullet starts a full cycle.
    EXPECT_EQ(cloud->timeSpace, 0);
    EXPECT_EQ(cloud->timeDuration, 0);
}

TEST_F(BulletTest, ABulletArmedWithoutItsFlightEndsWithAnError) {
    // Each kind's own step reaches its mover or detector; the bare arming builds neither.
    const Kind kinds[] = {Kind::Plain, Kind::Boom, Kind::Poi};
    for (Kind kind : kinds) {
        IBulletMonoCtrl* bullet = mgr().GetView(kind);
        // A new capture for each kind, compared as a whole list, so one error too many fails as
        // surely as a missing one.
        LogCapture log;
        bullet->SetData(1, true);
        Fly(1);
        EXPECT_EQ(bullet->GetState(), ItemState::None) << static_cast<int>(kind);
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{
                      "OnUpdate: a bullet armed without a mover and a detector; arm it with its kind's SetData"});
    }
}

TEST_F(BulletTest, CollidersWithoutATargetMarkAreNotHit) {
    Node* wall = Node::Create("Wall");
    // The wall shares the targets' layer, so only the absent mark can explain why it is passed
    // over. The hit behind it shows that it does not block the beam either.
    wall->set_layer(LayerMask::NameToLayer("Enemy"));
    wall->set_position({3, 0, 0});
    wall->AddComponent<SphereCollider>();
    IBulletEnemyView* behind = Target({6, 0, 0});
    auto* fire = Take<Fire, Kind::Fire>({0, 0, 0});
    fire->SetData(1, 0, 0, {10, 0, 0}, 8);
    Fly(1);
    ASSERT_EQ(fire->hits.size(), 1u);
    EXPECT_EQ(fire->hits[0].view, behind);
}

}  // namespace
