// Trigger zones of each kind, with a body walked in and out of the zone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "control/BaseTriggerCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"
#include "ui/base/TriggerProxy.h"

namespace {
// Each call's game time.
struct Calls {
    // Times and not a bare count, so that the tests can check the spacing of the calls as well as
    // their number.
    std::vector<double> at;
    void Add() { at.push_back(Time::time()); }
    int count() const { return static_cast<int>(at.size()); }
};

struct SingleZone : BaseSingleTrigger {
    Calls calls;
    void SingleTrigger() override { calls.Add(); }
};

struct IntervalZone : BaseIntermitTrigger {
    Calls calls;
    using BaseIntermitTrigger::BaseIntermitTrigger;
    void SingleTrigger() override { calls.Add(); }
};

struct BurstZone : BaseMultipleTrigger {
    Calls calls;
    int ins = 0, outs = 0;
    using BaseMultipleTrigger::BaseMultipleTrigger;
    int GetTimes() override { return 5; }
    void MultipleTrigger() override { calls.Add(); }
    void OnPlayerIn() override { ++ins; }
    void OnPlayerOut() override { ++outs; }
};

class TriggerZoneTest : public EngineFixture {
protected:
    // A zone of 2 x 2 x 2 round the origin on "PlayerTrigger", and bodies far outside it.
    void SetUp() override {
        EngineFixture::SetUp();
        zone = Node::Create("Zone");
        Node* trigger = Node::Create("PlayerTrigger", zone);
        trigger->AddComponent<BoxCollider>()->isTrigger = true;
        trigger->AddComponent<TriggerProxyUpdate>();
        for (Node*& body : bodies) {
            body = Node::Create("Body");
            body->AddComponent<SphereCollider>()->radius = 0.25f;
            body->set_position(kOutside);
        }
    }
    // Only the position changes here; the zone notices when frames run, so a test needs at least
    // one between entering and leaving.
    void Enter(int body = 0) { bodies[body]->set_position(glm::vec3(0)); }
    void Leave(int body = 0) { bodies[body]->set_position(kOutside); }
    // Rounded, as the quotient can land just under a whole number and a plain cast would then lose
    // a frame.
    static void Seconds(double s) { Frames(static_cast<int>(std::lround(s / Engine::kFixedStep))); }

    static constexpr glm::vec3 kOutside{10, 0, 0};
    Node* zone = nullptr;
    Node* bodies[2] = {};
};

TEST_F(TriggerZoneTest, ASingleTriggerFiresOncePerEntry) {
    SingleZone single;
    single.LoadModel(zone);
    Enter();
    Seconds(3);
    EXPECT_EQ(single.calls.count(), 1);
    EXPECT_TRUE(single.IsPlayerIn);
    Leave();
    Frames(2);
    EXPECT_FALSE(single.IsPlayerIn);
    Enter();
    Frames(2);
    EXPECT_EQ(single.calls.count(), 2);
}

TEST_F(TriggerZoneTest, AnIntervalTriggerTicksWhileInsideAndStopsOnExit) {
    IntervalZone interval(2.0f);
    interval.LoadModel(zone);
    Seconds(5);
    EXPECT_EQ(interval.calls.count(), 0);  // nobody inside
    Enter();
    Seconds(9);
    // Nine seconds at one call every 2 seconds give calls near 2, 4, 6 and 8; the 5 seconds with
    // nobody inside add nothing.
    ASSERT_EQ(interval.calls.count(), 4);
    for (size_t i = 1; i < interval.calls.at.size(); ++i)
        EXPECT_NEAR(interval.calls.at[i] - interval.calls.at[i - 1], 2.0, 2.5 * Engine::kFixedStep) << i;
    Leave();
    Seconds(6);
    EXPECT_EQ(interval.calls.count(), 4);
}

TEST_F(TriggerZoneTest, AnIntervalTriggerCarriesItsTimeOverAnExit) {
    IntervalZone interval(2.0f);
    interval.LoadModel(zone);
    Enter();
    Seconds(1.5);
    Leave();
    Seconds(3);
    Enter();
    Frames(1);
    // Taken after one frame, once the entry has been seen. The 1.5 seconds of the first stay are
    // kept and the 3 outside are not added, so the next call is due 2 - 1.5 = 0.5 seconds from
    // here.
    const double back = Time::time();
    Seconds(1);
    ASSERT_EQ(interval.calls.count(), 1);
    EXPECT_NEAR(interval.calls.at[0] - back, 0.5, 3 * Engine::kFixedStep);
}

TEST_F(TriggerZoneTest, ABurstMakesItsCallsATenthApartAndLeavingStopsIt) {
    BurstZone burst;
    burst.LoadModel(zone);
    Enter();
    Frames(1);
    const double entered = Time::time();
    Seconds(1);
    ASSERT_EQ(burst.calls.count(), 5);
    // The first call comes one step after the entry and not with it: near 0.1, then 0.2 and so on
    // to 0.5.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(burst.calls.at[i] - entered, 0.1 * (i + 1), 1.5 * Engine::kFixedStep);
    EXPECT_FALSE(burst.HaveCoCount);
    EXPECT_EQ(burst.ins, 1);

    Leave();
    Frames(1);
    Enter();
    Seconds(0.25);
    // The new entry starts a fresh burst, and a quarter of a second holds its calls at 0.1 and
    // 0.2, making 5 + 2. Leaving drops the other three.
    EXPECT_EQ(burst.calls.count(), 7);
    Leave();
    Seconds(1);
    EXPECT_EQ(burst.calls.count(), 7);
    EXPECT_FALSE(burst.HaveCoCount);
    EXPECT_EQ(burst.outs, 2);
}

// The step is maxTime / times, held to at most 0.1: 1 / 20 gives 0.05, while 1 / 5 = 0.2 and 3 / 2
// = 1.5 both come down to 0.1. Zero times gives 0.1 as well.
TEST_F(TriggerZoneTest, BurstSpacingSharesMaxTimeButNeverExceedsMiniTime) {
    const struct {
        float maxTime;
        int times;
        float step;
    } cases[] = {{1, 5, 0.1f}, {1, 20, 0.05f}, {0.2f, 4, 0.05f}, {3, 2, 0.1f}, {1, 0, 0.1f}};
    for (const auto& c : cases) {
        BaseMultipleTrigger burst(c.maxTime, false, 1);
        EXPECT_FLOAT_EQ(burst.BurstStep(c.times), c.step) << c.maxTime << " / " << c.times;
    }
}

TEST_F(TriggerZoneTest, AContinuousBurstRepeatsEachIntervalInside) {
    BurstZone burst(true, 1.0f);
    burst.LoadModel(zone);
    Enter();
    // Bursts start near 0, 1 and 2 seconds and each lasts about half a second, so 2.8 seconds hold
    // three whole ones and end before a fourth.
    Seconds(2.8);
    // The entry's burst, then one a second (and a frame) for as long as the body stays.
    EXPECT_EQ(burst.calls.count(), 15);
    Leave();
    Seconds(2);
    EXPECT_EQ(burst.calls.count(), 15);
}

TEST_F(TriggerZoneTest, PresenceIsOneFlagForEveryBody) {
    BurstZone burst;
    burst.LoadModel(zone);
    Enter(0);
    Frames(1);
    // The flag is already up, so the second body neither counts as another entry nor starts
    // another burst.
    Enter(1);
    Seconds(1);
    EXPECT_EQ(burst.ins, 1);
    EXPECT_EQ(burst.calls.count(), 5);
    Leave(0);
    Frames(1);
    EXPECT_FALSE(burst.IsPlayerIn);  // although the second body is still inside
}

TEST_F(TriggerZoneTest, ASeparateBurstRunsToItsEndAfterLeaving) {
    BurstZone burst;
    burst.LoadModel(zone);
    int calls = 0;
    // This overload takes its own count and callback and runs apart from the zone's own burst,
    // which leaving cuts short.
    burst.SingleTrigger(3, [&] { ++calls; });
    Enter();
    Frames(2);
    Leave();
    Seconds(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(TriggerZoneTest, AZoneWithoutItsTriggerChildIsReported) {
    SingleZone single;
    // Set before loading, since LoadModel is what looks the path up.
    single.TriggerPath = "Missing";
    LogCapture log;
    single.LoadModel(zone);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"BaseTriggerCollider: Zone has no TriggerProxyUpdate at 'Missing'"});
}
}  // namespace
