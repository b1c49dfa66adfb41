// Real frame times into whole fixed steps: the same steps at every frame
// rate, a stall caught up to the bound and the rest told as time away, once.

#include "platform/FrameLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"

namespace {
// The engine's step, held in single precision as the engine holds it.
constexpr double kStep = Engine::kFixedStep;

long StepsOver(const std::vector<double>& frames) {
    FrameLoop loop(kStep);
    long steps = 0;
    for (double f : frames) steps += loop.PlanFrame(f).steps;
    return steps;
}

TEST(FrameLoop, EveryFrameRateRunsTheStepsOfTheRealTime) {
    const struct {
        const char* name;
        double frame;
        int frames;
        long steps;
    } cases[] = {
        {"60 Hz", 1.0 / 60, 600, 600},   // exactly one step a frame, never none then two
        {"144 Hz", 1.0 / 144, 1440, 600},
        {"24 Hz", 1.0 / 24, 240, 600},
        {"10 Hz", 0.1, 100, 600},
        {"3 Hz", 1.0 / 3, 30, 600},
        {"a step and a half", 1.5 / 60, 4, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(StepsOver(std::vector<double>(c.frames, c.frame)), c.steps) << c.name;
}

TEST(FrameLoop, WhatAFrameLeavesOverCarriesToTheNext) {
    FrameLoop loop(kStep);
    EXPECT_EQ(loop.PlanFrame(0.01).steps, 0);
    EXPECT_EQ(loop.PlanFrame(0.01).steps, 1);  // 20 ms in all
    EXPECT_EQ(loop.PlanFrame(0.03).steps, 2);  // 50 ms
    loop.Restart();                            // after time away the remainder is gone
    EXPECT_EQ(loop.PlanFrame(0.01).steps, 0);
}

TEST(FrameLoop, AStallIsCaughtUpToTheBoundAndTheRestIsTimeAway) {
    const struct {
        double real;
        long steps;
        double away;
    } cases[] = {
        {0.25, 15, 0},   // a slow frame: all of it is played
        {1.0, 60, 0},    // the bound itself
        {3.5, 60, 2.5},  // beyond: one second played, the rest away
        {-1, 0, 0},      // a clock that went back plays nothing
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {std::numeric_limits<double>::infinity(), 0, 0},
    };
    for (const auto& c : cases) {
        FrameLoop loop(kStep);
        const FrameLoop::Plan plan = loop.PlanFrame(c.real);
        EXPECT_EQ(plan.steps, c.steps) << c.real;
        EXPECT_NEAR(plan.away, c.away, 1e-6) << c.real;
    }
}

TEST(FrameLoop, ARunThatEndsAtAStepTakesNoMore) {
    FrameLoop loop(kStep);
    EXPECT_EQ(loop.PlanFrame(0.5, 10).steps, 10);
    EXPECT_EQ(loop.PlanFrame(0.5, 0).steps, 0);
}

// Hears the time away the loop reports.
class AwayListener : public Component {
public:
    std::vector<double> heard;

protected:
    void OnTimeAway(double seconds) override { heard.push_back(seconds); }
};

class FrameLoopEngineTest : public EngineFixture {};

TEST_F(FrameLoopEngineTest, AdvanceStepsTheEngineAndTellsTimeAwayOnce) {
    Node* node = Node::Create("listener");
    auto* listener = node->AddComponent<AwayListener>();
    FrameLoop loop(Engine::kFixedStep);
    EXPECT_EQ(loop.Advance(0.1), 6);
    EXPECT_EQ(loop.Advance(31), 60);
    EXPECT_EQ(loop.stepsRun(), 66);
    EXPECT_EQ(Time::frameCount(), 66);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_NEAR(listener->heard[0], 30, 1e-6);  // 31 s less the second caught up
}
}  // namespace
