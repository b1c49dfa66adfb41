/*
 * Checks single tweens from creation to their end: easing, start values, delays, time scale,
 * handles, targets, rotation, paths and errors. Tweens makes a tween and returns a handle, which
 * is configured by chaining and later used to kill, complete or query it. Nothing moves until
 * Frames steps the engine, so a duration in seconds becomes a frame count at sixty per second.
 * TweenManager's active count shows whether finished or reset tweens are really gone.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {
using TweenTest = EngineFixture;
using ::testing::ElementsAre;

// One second is sixty frames of the fixed step.
constexpr int kSecond = 60;

// InOutQuad joins two halves: 2 * 0.25 * 0.25 = 0.125 on the way in, and 1 - 0.125 = 0.875 at the
// mirrored point on the way out. Each curve must also start at exactly 0 and end at 1, or a tween
// would miss its endpoints.
TEST(Ease, MapsProgress) {
    const struct {
        Ease ease;
        float t, value;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InOutQuad, 0.75f, 0.875f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(EaseValue(c.ease, c.t), c.value) << c.t;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
    }
}

// The tween counts as active as soon as it is made, although it has not moved yet. Completion is
// due on frame 60 and not on 59; by then the node is exactly on the target and the manager has
// dropped the tween.
TEST_F(TweenTest, StartsInTheNextFrameAndEndsOnTime) {
    Node* node = Node::Create("Car");
    bool done = false;
    Tween t = Tweens::Move(node, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    EXPECT_TRUE(t.IsActive());
    Frames(kSecond / 2);
    EXPECT_NEAR(node->position().x, 5.0f, 1e-3f) << "half the frames, half the way";
    Frames(kSecond / 2 - 1);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(node->position(), glm::vec3(10, 0, 0));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Current().activeCount(), 0u);
}

// With no ease set, half the time covers three quarters of the way, as OutQuad does: 0.75 * -10 =
// -7.5.
TEST_F(TweenTest, TheDefaultEaseSettlesIntoTheTarget) {
    Node* node = Node::Create("Egg");
    Tweens::Move(node, {0, -10, 0}, 1.0f);
    Frames(kSecond / 2);
    EXPECT_NEAR(node->position().y, -7.5f, 1e-3f);
}

// The start is read on the first step, not when the tween is made. Half way from -100 to 0 is -50;
// a start taken at creation would give 0 here.
TEST_F(TweenTest, ReadsItsStartWhenItBegins) {
    Node* node = Node::Create("Window");
    Tweens::LocalMove(node, {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    node->set_localPosition({0, -100, 0});  // placed after the tween was made, as an open animation does
    Frames(kSecond / 2);
    EXPECT_NEAR(node->localPosition().y, -50.0f, 1e-3f);
}

// The delay takes 30 frames, so frame 29 still shows the scale set after creation. Frame 60 is
// half way through the one second of growth from 0 to 2, and frame 90 ends it.
TEST_F(TweenTest, WaitsForItsDelay) {
    Node* node = Node::Create("Icon");
    Tweens::Scale(node, 2.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    node->set_localScale(glm::vec3(0));
    Frames(kSecond / 2 - 1);
    EXPECT_EQ(node->localScale(), glm::vec3(0));
    Frames(kSecond / 2 + 1);
    EXPECT_NEAR(node->localScale().x, 1.0f, 1e-3f);
    Frames(kSecond / 2);
    EXPECT_EQ(node->localScale(), glm::vec3(2));
}

// 0.3 s is 18 frames. With the time scale at 0 the car's tween gains no time, while the unscaled
// one runs to its end.
TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Node* window = Node::Create("Window");
    Node* car = Node::Create("Car");
    Tweens::Scale(window, 0.0f, 0.3f).SetUnscaledTime();
    Tweens::Move(car, {5, 0, 0}, 0.3f);
    Time::set_timeScale(0);
    Frames(18);
    EXPECT_EQ(window->localScale(), glm::vec3(0));
    EXPECT_EQ(car->position(), glm::vec3(0));
}

// Stopping half way separates the outcomes. Kill leaves the node at 7.5, where the default ease
// has brought it, and runs no completion. Kill(true) and Complete both jump to 10 and run it once.
TEST_F(TweenTest, KillAndComplete) {
    struct Case {
        const char* name;
        void (*stop)(Tween&);
        float x;
        bool completed;
    };
    // Captureless lambdas convert to plain function pointers, so each row can carry its own way to
    // stop the tween.
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, 7.5f, false},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, true},
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, true},
    };
    for (const Case& c : cases) {
        Node* node = Node::Create(c.name);
        int completions = 0;
        Tween t = Tweens::Move(node, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
        Frames(kSecond / 2);
        c.stop(t);
        EXPECT_FALSE(t.IsActive()) << c.name;
        Frames(kSecond);
        EXPECT_NEAR(node->position().x, c.x, 1e-3f) << c.name;
        EXPECT_EQ(completions, c.completed ? 1 : 0) << c.name;
        // The tween behind this handle has already ended, so neither call may run the completion a
        // second time.
        t.Kill(true);  // a stale handle is harmless
        t.Complete();
        EXPECT_EQ(completions, c.completed ? 1 : 0) << c.name;
    }
}

// The completion assigns a new tween to the same handle that its own tween came from. After frame
// 15 the handle must therefore be active again, and not be cleared by the ending of the first
// tween.
TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    // The money pulse: up over 0.25 s, back over 0.25 s, then the handle is cleared.
    Node* icon = Node::Create("Icon");
    Tween pulse;
    pulse = Tweens::Scale(icon, 1.5f, 0.25f).OnComplete([&] {
        pulse = Tweens::Scale(icon, 1.0f, 0.25f).OnComplete([&] { pulse = Tween(); });
    });
    Frames(15);
    EXPECT_EQ(icon->localScale(), glm::vec3(1.5f));
    EXPECT_TRUE(pulse.IsActive());
    Frames(15);
    EXPECT_EQ(icon->localScale(), glm::vec3(1));
    // The second completion stores a default Tween, which tests as false.
    EXPECT_FALSE(pulse);
}

// Destroying the target ends the tween without its completion. The handle outlives the node, and
// calling Complete on it later must not run the completion either.
TEST_F(TweenTest, StopsWithoutTouchingADestroyedNode) {
    Node* node = Node::Create("Coin");
    bool done = false;
    Tween t = Tweens::Move(node, {10, 0, 0}, 1.0f).OnComplete([&] { done = true; });
    Frames(10);
    node->Destroy();
    Frames(kSecond);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(done);
    t.Complete();
    EXPECT_FALSE(done);
}

// Killing by target reaches both tweens on the egg, though neither was told of the other, and
// leaves the tween on the other node running.
TEST_F(TweenTest, KillsEveryTweenOfATarget) {
    Node* egg = Node::Create("Egg");
    Node* other = Node::Create("Other");
    Tween move = Tweens::Move(egg, {0, -10, 0}, 1.0f);
    Tween scale = Tweens::Scale(egg, 2.0f, 1.0f);
    Tween kept = Tweens::Move(other, {0, -10, 0}, 1.0f);
    Frames(1);
    Tweens::Kill(egg);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(kept.IsActive());
}

// The parent's offset of 5 tells the two spaces apart: a world target of 10 is local 5, while a
// local target of 10 is world 15.
TEST_F(TweenTest, MovesInWorldOrLocalSpace) {
    Node* parent = Node::Create("Parent");
    parent->set_localPosition({5, 0, 0});
    Node* a = Node::Create("A", parent);
    Node* b = Node::Create("B", parent);
    Tweens::Move(a, {10, 0, 0}, 0.5f);
    Tweens::LocalMove(b, {10, 0, 0}, 0.5f);
    Frames(kSecond / 2);
    EXPECT_EQ(a->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(b->position(), glm::vec3(15, 0, 0));
}

// Euler blends the angles as plain numbers, so 350 to 10 passes (350 + 10) / 2 = 180. Shortest
// takes the 20 degree arc instead, whose middle is 0. Both modes finish at yaw 10.
TEST_F(TweenTest, RotatesByAnglesOrTheShortestWay) {
    // Half way through a linear turn from yaw -10 (read back as 350) to yaw 10.
    const struct {
        RotateMode mode;
        float yawAtHalf;
    } cases[] = {
        {RotateMode::Euler, 180.0f},   // 350 -> 10: round the long side
        {RotateMode::Shortest, 0.0f},  // through 0
    };
    for (const auto& c : cases) {
        Node* node = Node::Create("Dragon");
        node->set_localEulerAngles({0, -10, 0});
        Tweens::LocalRotate(node, {0, 10, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
        Frames(kSecond / 2);
        const float yaw = node->localEulerAngles().y;
        EXPECT_NEAR(std::fmod(yaw + 180.0f, 360.0f), std::fmod(c.yawAtHalf + 180.0f, 360.0f), 0.05f);
        Frames(kSecond / 2);
        EXPECT_NEAR(node->localEulerAngles().y, 10.0f, 0.01f);
        node->Destroy();
    }
}

// The parent already turns the child by 90, so a world yaw of 120 leaves 30 in local space.
TEST_F(TweenTest, RotatesInWorldSpace) {
    Node* parent = Node::Create("Parent");
    parent->set_localEulerAngles({0, 90, 0});
    Node* child = Node::Create("Child", parent);
    Tweens::Rotate(child, {0, 120, 0}, 0.5f);
    Frames(kSecond / 2);
    EXPECT_NEAR(child->eulerAngles().y, 120.0f, 0.01f);
    EXPECT_NEAR(child->localEulerAngles().y, 30.0f, 0.01f);
}

// No node is involved: the getter supplies the start value and the setter receives each new one.
// The lambdas hold alpha by reference, so it has to outlive the tween.
TEST_F(TweenTest, TweensAnyValueThroughAGetterAndASetter) {
    float alpha = 1.0f;
    Tween fade =
        Tweens::To<float>([&] { return alpha; }, [&](const float& v) { alpha = v; }, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_FALSE(fade.IsActive());
}

// The path begins near the icon, not on it: the first waypoint is 0.2 below. The straight legs add
// up to about 8.7 units, which over 240 frames is roughly 0.036 a frame. That leaves room under
// the 0.1 step limit, but a jump or a rushed segment would exceed it.
TEST_F(TweenTest, FollowsACurveThroughItsWaypoints) {
    Node* icon = Node::Create("FlyReward");
    icon->set_position({4, -1, 99});
    const std::vector<glm::vec3> waypoints = {{4, -1.2f, 99}, {3, 2.1f, 99}, {1, 1.9f, 99}, {-2, 2, 99}};
    Tweens::Path(icon, waypoints, 4.0f).SetEase(Ease::Linear);

    // Starts far above any distance on this path, so the first frame's distance replaces it. The
    // curve is sampled once a frame, hence a tolerance and not an exact hit.
    float closest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    glm::vec3 previous = icon->position();
    float longestStep = 0;
    for (int i = 0; i < 4 * kSecond; ++i) {
        Frames(1);
        const glm::vec3 p = icon->position();
        longestStep = std::max(longestStep, glm::length(p - previous));
        previous = p;
        for (int w = 0; w < 4; ++w) closest[w] = std::min(closest[w], glm::length(p - waypoints[w]));
    }
    EXPECT_EQ(icon->position(), waypoints.back());
    for (float d : closest) EXPECT_LT(d, 0.06f) << "the curve passes through every waypoint";
    EXPECT_LT(longestStep, 0.1f) << "no jump onto the path, and an even pace along it";
}

// The first tween ends on frame 6 and its completion throws; the exception becomes one error in
// the log and does not leave Frames. The second tween waits out those six frames and still lands
// on frame 12.
TEST_F(TweenTest, AnExceptionInACompletionIsLoggedAndPlayGoesOn) {
    LogCapture log;
    Node* node = Node::Create("Car");
    Tweens::Move(node, {1, 0, 0}, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween after = Tweens::Move(node, {2, 0, 0}, 0.1f).SetDelay(0.1f);
    Frames(6);
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("tween completion failed: boom"));
    Frames(6);
    EXPECT_EQ(node->position(), glm::vec3(2, 0, 0));
}

// A reset drops running tweens without completing them. The old handle must report inactive, and
// frames run after the reset must not bring the completion back.
TEST_F(TweenTest, ResettingTheEngineKillsEveryTween) {
    Node* node = Node::Create("Car");
    bool done = false;
    Tween t = Tweens::Move(node, {1, 0, 0}, 1.0f).OnComplete([&] { done = true; });
    Frames(1);
    Engine::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Current().activeCount(), 0u);
    Frames(kSecond);
    EXPECT_FALSE(done);
}

// A refused call still returns a handle that can be chained, so callers need no null check before
// OnComplete. The handle is simply inactive and the reason is logged.
TEST_F(TweenTest, ATweenOnNoNodeIsRefused) {
    LogCapture log;
    Tween t = Tweens::Move(nullptr, {1, 0, 0}, 1.0f).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("Tweens.Move: no node to tween"));
}
}  // namespace
