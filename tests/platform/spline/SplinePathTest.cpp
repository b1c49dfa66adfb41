/*
 * Checks the curve laid through a path's points and the follower that places a node on it.
 * Positions are asked for by percent, a share of the length from 0 to 1, or by distance, which the
 * path turns into a percent. Points are local to the path's node while results are in world space,
 * so several tests move, turn or scale nodes and ask again. The last test builds a path and its
 * follower from a template, tying both to the component registry.
 */
#include <gmock/gmock.h>

#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/spline/SplineComponents.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "support/EngineFixture.h"

namespace {
using SplinePathTest = EngineFixture;
using ::testing::ElementsAre;

// Compares axis by axis, so a failure names the one that is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Without a parent, and with that node unmoved, local and world coordinates agree, and tests can
// compare results with the points they passed in.
SplinePath* MakePath(std::vector<glm::vec3> points, bool closed = false, Node* parent = nullptr) {
    SplinePath* path = Node::Create("Route", parent)->AddComponent<SplinePath>();
    path->set_points(std::move(points));
    path->set_closed(closed);
    return path;
}

TEST_F(SplinePathTest, PercentIsAShareOfTheLengthNotOfThePoints) {
    // Points bunched at one end of a straight line: half way is at x = 5 all the same.
    SplinePath* path = MakePath({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(path->Length(), 10.0f, 1e-3f);
    // The middle point is one of three, yet it lies at 0.1, being 1 of 10 units along. Counted by
    // points, it would be at 0.5.
    const struct {
        float percent;
        float x;
    } cases[] = {{0, 0}, {0.1f, 1}, {0.5f, 5}, {0.75f, 7.5f}, {1, 10}};
    for (const auto& c : cases) {
        const SplineSample s = path->Evaluate(c.percent);
        ExpectNear(s.position, {c.x, 0, 0}, 2e-3f);
        ExpectNear(s.direction, {1, 0, 0});
    }
    EXPECT_NEAR(path->Length(0.25f, 0.75f), 5.0f, 1e-3f);
    // The ends may come in either order; the length between them does not turn negative.
    EXPECT_NEAR(path->Length(0.75f, 0.25f), 5.0f, 1e-3f);
    EXPECT_NEAR(path->PercentAtDistance(2.5f), 0.25f, 1e-5f);
}

TEST_F(SplinePathTest, OutOfRangeValuesAreClamped) {
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 4}});
    ExpectNear(path->EvaluatePosition(-1), {0, 0, 0});
    ExpectNear(path->EvaluatePosition(2), {0, 0, 4});
    EXPECT_EQ(path->PercentAtDistance(-3), 0.0f);
    EXPECT_EQ(path->PercentAtDistance(40), 1.0f);
    // Both ends are clamped to 0 and 1, giving the 4 units once rather than three times.
    EXPECT_NEAR(path->Length(-1, 2), 4.0f, 1e-4f);
}

TEST_F(SplinePathTest, AClosedPathPassesThroughEveryPointAndComesBack) {
    const std::vector<glm::vec3> square = {{-8, 0, -6}, {8, 0, -6}, {8, 0, 6}, {-8, 0, 6}};
    SplinePath* loop = MakePath(square, true);
    SplinePath* open = MakePath(square, false);
    // The side from the last corner back to the first is 12 long; the threshold leaves a little
    // room for the curve.
    EXPECT_GT(loop->Length(), open->Length() + 11.9f) << "the closing side counts";
    ExpectNear(loop->EvaluatePosition(1), square[0]);
    ExpectNear(open->EvaluatePosition(1), square[3]);
    for (const glm::vec3& corner : square) {
        float nearest = 1e9f;
        // The loop is somewhat over 56 long, so 1000 steps lie about 0.06 apart and some sample
        // falls within about 0.03 of any place on it. A corner farther than 0.05 from them all is
        // one the curve misses.
        for (int i = 0; i <= 1000; ++i)
            nearest = std::min(nearest, glm::length(loop->EvaluatePosition(i / 1000.0f) - corner));
        EXPECT_LT(nearest, 0.05f);
    }
    // The loop closes smoothly, heading on along the first side.
    ExpectNear(loop->Evaluate(0).direction, loop->Evaluate(1).direction);
    EXPECT_GT(loop->Evaluate(0).direction.x, 0.5f);
}

TEST_F(SplinePathTest, PointsAreLocalToTheNodeAndFollowItsMoves) {
    Node* background = Node::Create("Background");
    background->set_localScale(glm::vec3(2));
    SplinePath* path = MakePath({{0, 0, 0}, {5, 0, 0}}, false, background);
    // Five local units under a parent scaled by 2. Measuring now also means that the changes below
    // come after the path was first used, and must still take effect.
    EXPECT_NEAR(path->Length(), 10.0f, 1e-3f);
    path->node()->set_localPosition({0, 1, 0});
    // The parent's scale applies to the node's own offset too: x is 5 * 2 and y is 1 * 2.
    ExpectNear(path->EvaluatePosition(1), {10, 2, 0});
    path->node()->set_localEulerAngles({0, -90, 0});
    // A yaw of -90 turns the local x axis to +z.
    ExpectNear(path->Evaluate(0.5f).direction, {0, 0, 1});
    path->set_points({{0, 0, 0}, {0, 3, 0}});
    EXPECT_NEAR(path->Length(), 6.0f, 1e-3f);
}

TEST_F(SplinePathTest, TooFewPointsMakeAPathOfNoLength) {
    SplinePath* none = MakePath({});
    none->node()->set_localPosition({1, 2, 3});
    SplinePath* one = MakePath({{4, 0, 0}});
    EXPECT_EQ(none->Length(), 0.0f);
    // With no points the path stands at its node; with one point, at that point.
    ExpectNear(none->EvaluatePosition(0.5f), {1, 2, 3});
    ExpectNear(one->EvaluatePosition(0.5f), {4, 0, 0});
    // There is no length to divide by, and the answer must still be a plain 0.
    EXPECT_EQ(one->PercentAtDistance(3), 0.0f);
}

TEST_F(SplinePathTest, RepeatedPointsStillGiveADirection) {
    // The first two points coincide, so the difference between them has no direction to give at
    // the start.
    SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
    for (float p : {0.0f, 0.5f, 1.0f}) EXPECT_NEAR(glm::length(path->Evaluate(p).direction), 1.0f, 1e-4f) << p;
}

// A headless car asks for its place alone, a shown one for place and
// direction: both must stand it on the very same point.
TEST_F(SplinePathTest, APositionAloneIsThePositionOfTheFullSample) {
    const std::vector<std::vector<glm::vec3>> paths = {
        {{0, 0, 0}, {0, 0, 40}},
        {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {{-8, 0, -6}, {8, 0, -6}, {10, 0, 6}, {-3, 2, 9}},
        {{5, 1, 5}},
    };
    for (const auto& points : paths) {
        // Closes only the path of four points, so open and closed ones are both tried.
        SplinePath* path = MakePath(points, points.size() > 3);
        for (float p : {-0.5f, 0.0f, 0.001f, 0.37f, 0.5f, 0.999f, 1.0f, 2.0f}) {
            const glm::vec3 alone = path->EvaluatePosition(p), full = path->Evaluate(p).position;
            // Exact equality on purpose: a tolerance would hide two calculations that differ by
            // rounding.
            EXPECT_TRUE(alone == full) << points.size() << " points at " << p;
        }
    }
}

// A car advances a little every frame: no little step along the path,
// across sample boundaries and repeated points, may make it jump. (Near a
// repeated point the curve slows down, so a step may move it less.)
TEST_F(SplinePathTest, SmallStepsAlongThePathNeverJump) {
    SplinePath* path = MakePath({{-8, 0, -6}, {8, 0, -6}, {8, 0, -6}, {10, 0, 6}, {-3, 2, 9}}, true);
    const float length = path->Length();
    const float step = length / 2000;
    glm::vec3 previous = path->EvaluatePosition(0);
    for (int k = 1; k <= 2000; ++k) {
        const glm::vec3 here = path->EvaluatePosition(static_cast<float>(k) * step / length);
        // The straight distance between two places cannot exceed the stretch of curve between
        // them, so a sound step stays near one step's length; half as much again allows for
        // inexact sampling. The assertion stops at the first jump.
        ASSERT_LE(glm::distance(previous, here), step * 1.5f) << "step " << k;
        previous = here;
    }
}

using SplineFollowerTest = EngineFixture;

TEST_F(SplineFollowerTest, StandsAtADistanceFacingAlongThePath) {
    SplinePath* track = MakePath({{0, 0, 0}, {0, 0, 40}});
    SplineFollower* car = Node::Create("View")->AddComponent<SplineFollower>();
    car->spline = track;
    car->SetDistance(0.25f * track->Length());  // a car at rate 0.25 on a 40-unit track
    ExpectNear(car->node()->position(), {0, 0, 10});
    EXPECT_NEAR(car->percent(), 0.25f, 1e-5f);
    ExpectNear(car->node()->forward(), {0, 0, 1});

    // With this off the follower moves its node but leaves the rotation alone, so the yaw of 90
    // set by hand, which faces +x, survives.
    car->faceDirection = false;
    car->node()->set_eulerAngles({0, 90, 0});
    car->SetPercent(0.5f);
    ExpectNear(car->node()->position(), {0, 0, 20});
    ExpectNear(car->node()->forward(), {1, 0, 0});
}

TEST_F(SplineFollowerTest, ADisabledFollowerLeavesItsNodeAlone) {
    SplinePath* flight = MakePath({{0, 10, 0}, {20, 10, 0}});
    SplineFollower* dragon = Node::Create("Dragon")->AddComponent<SplineFollower>();
    dragon->spline = flight;
    dragon->set_enabled(false);
    dragon->SetPercent(0.5f);
    EXPECT_EQ(dragon->node()->position(), glm::vec3(0));
    // The percent is recorded even while disabled; only the node is left where it was.
    EXPECT_EQ(dragon->percent(), 0.5f);
    dragon->set_enabled(true);
    dragon->SetPercent(0);
    ExpectNear(dragon->node()->position(), {0, 10, 0});
}

TEST_F(SplineFollowerTest, WithoutASplineItSaysSoOnce) {
    LogCapture log;
    SplineFollower* follower = Node::Create("Lost")->AddComponent<SplineFollower>();
    follower->SetPercent(0.5f);
    follower->SetDistance(3);
    EXPECT_EQ(follower->node()->position(), glm::vec3(0));
    // Two calls, one warning: a follower moved every frame would otherwise flood the log.
    EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre("SplineFollower on Lost: no spline to follow"));
}

TEST_F(SplinePathTest, ATemplateLaysThePathAndAssignsItToAFollower) {
    // The types have to be registered before the template that names them is instantiated.
    RegisterSplineComponents();
    LogCapture log;
    auto tpl = SceneTemplate::FromJson(nlohmann::json::parse(R"({
        "name": "Dragon",
        "children": [
            { "name": "FlightPath", "position": [0, 10, 0],
              "components": [{ "type": "SplinePath", "closed": true,
                               "points": [[-8, 0, -6], [8, 0, -6], [10, 0, 6], [-10, 0, 6]] }] },
            { "name": "Flyer", "components": [{ "type": "SplineFollower", "spline": "../FlightPath",
                                                "faceDirection": false }] },
            { "name": "Broken", "components": [{ "type": "SplinePath", "points": [[0, 0]] }] }
        ]})"),
                                       "DragonTest");
    Node* root = tpl->Instantiate();
    auto* path = root->Find("FlightPath")->GetComponent<SplinePath>();
    auto* flyer = root->Find("Flyer")->GetComponent<SplineFollower>();
    ASSERT_NE(path, nullptr);
    ASSERT_NE(flyer, nullptr);
    EXPECT_TRUE(path->closed());
    // The field names a node, "../FlightPath", and is linked to the SplinePath found on it.
    EXPECT_EQ(flyer->spline.get(), path);
    EXPECT_FALSE(flyer->faceDirection);
    flyer->SetPercent(1);
    // A closed path ends at its first point, (-8, 0, -6), lifted by the node's height of 10. If
    // "closed" were lost, it would end at (-10, 10, 6).
    ExpectNear(flyer->node()->position(), {-8, 10, -6});

    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "the two-number point is reported";
    // The faulty list leaves the field at its default, and the component itself is still there.
    EXPECT_TRUE(root->Find("Broken")->GetComponent<SplinePath>()->points().empty());
}
}  // namespace
