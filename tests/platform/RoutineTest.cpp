/*
 * Checks the runner that resumes coroutines between frames, with small routines that leave their
 * trace in a list or a counter. Start runs a routine to its first wait, and Frames then steps the
 * engine so that due waits end. The traces are handed over by reference, so they must stay alive
 * for as long as the routine can resume.
 */
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"

namespace {
using RoutineTest = EngineFixture;

Routine Steps(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await NextFrame{};
    out.push_back("next frame");
    co_await WaitForSeconds{0.5f};
    out.push_back("half a second");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenBetweenFrames) {
    std::vector<std::string> out;
    RoutineRunner& runner = RoutineRunner::Current();
    RoutineHandle h = runner.Start(Steps(out));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(out.size(), 2u);
    // A frame is 1/60 s, so the half second takes 30 frames from the resume above: after 29 it
    // still waits, and the next one ends it.
    Frames(29);
    EXPECT_EQ(out.size(), 2u) << "at " << Time::time();
    Frames(1);
    EXPECT_EQ(out.back(), "half a second");
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_EQ(runner.runningCount(), 0u);
}

Routine Count(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, AStoppedRoutineNeverResumes) {
    int byHandle = 0, byName = 0;
    RoutineRunner& runner = RoutineRunner::Current();
    RoutineHandle h = runner.Start(Count(byHandle));
    runner.Start(Count(byName), "Count");
    Frames(2);
    runner.Stop(h);
    runner.StopNamed("Count");
    Frames(5);
    // Start counts once at the first wait and the two frames once each, which makes 3; the five
    // frames after the stop add nothing.
    EXPECT_EQ(byHandle, 3);
    EXPECT_EQ(byName, 3);
}

TEST_F(RoutineTest, ARoutineStoppedByAnotherInTheSameFrameDoesNotRun) {
    int ticks = 0;
    RoutineRunner& runner = RoutineRunner::Current();
    RoutineHandle victim{};
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that outlives it and not a temporary.
    auto stopper = [&]() -> Routine {
        co_await NextFrame{};
        runner.Stop(victim);
    };
    // The stopper starts first and the victim's handle is set before any frame runs, so the stop
    // comes in the frame in which both are due. The one tick is from Start.
    runner.Start(stopper());
    victim = runner.Start(Count(ticks));
    Frames(3);
    EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineTest, WaitsCountGameTimeNotUnscaledTime) {
    std::vector<std::string> out;
    Time::set_timeScale(0.5f);
    RoutineRunner::Current().Start(Steps(out));
    // One frame ends the NextFrame wait; 30 more at half speed are only 0.25 s of game time, and
    // the next 30 complete the 0.5 s.
    Frames(1 + 30);
    EXPECT_EQ(out.size(), 2u) << "half a second of game time takes a second at half speed";
    Frames(30);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(RoutineTest, AnOwnedRoutineStopsWithItsOwner) {
    int ticks = 0;
    Node* n = Node::Create("n");
    struct Holder : Component {};
    Holder* holder = n->AddComponent<Holder>();
    RoutineRunner::Current().Start(Count(ticks), {}, holder);
    Frames(1);
    // Switching the owner's node off is enough, the component need not be destroyed. The two ticks
    // are from Start and the one frame before.
    n->SetActive(false);
    Frames(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, ANullRoutineIsRefused) {
    LogCapture log;
    EXPECT_FALSE(RoutineRunner::Current().Start(Routine{}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RoutineRunner.Start: a null routine is refused"));
}

TEST_F(RoutineTest, AThrowingRoutineEndsWithAnError) {
    LogCapture log;
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    RoutineRunner::Current().Start(thrower());
    // The exception does not come out of Frames: the runner logs it and drops the routine.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine ended by an exception: boom"));
    EXPECT_EQ(RoutineRunner::Current().runningCount(), 0u);
}
}  // namespace
