/*
 * Tests the math helpers that work on plain values: canvas mapping, random draws, curves, points
 * on circles and grids, polygon and range tests, and the search for runs in a grid. Expected
 * values are small enough to work out by hand and are compared with a tolerance where floats are
 * rounded. Random tests set a seed first and then check properties of the draws, such as range and
 * distinctness, instead of exact values. Cases that must log an error capture the log as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "Orvel/util/EMath.h"
#include "platform/services/Screen.h"

namespace {
using Orvel::EMath;

// Compares by component with a tolerance of 1e-4; the label tells which case failed, since many
// checks share this helper.
void ExpectNear(const glm::vec2& a, const glm::vec2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// The angle of a point placed by the circle helpers: 0 along +y, clockwise.
float AngleOf(const glm::vec2& p) {
    // Passing x before y measures the angle from +y and makes it grow clockwise. atan2 gives -180
    // to 180, so the point (-1, 0) comes out as -90 and is shifted to 270.
    float a = std::atan2(p.x, p.y) * 57.29578f;
    return a < 0 ? a + 360 : a;
}

TEST(EMathCanvas, TheScreenCentreIsTheCanvasOriginOnAnyScreen) {
    const int widths[] = {750, 1080, 1242, 2048}, heights[] = {1334, 1920, 2688, 2732};
    for (int s = 0; s < 4; ++s) {
        Screen::SetSize(widths[s], heights[s]);
        const glm::vec2 size(static_cast<float>(widths[s]), static_cast<float>(heights[s]));
        ExpectNear(EMath::ScreenToUI(size * 0.5f), {0, 0}, "centre");
        // The canvas is 750 wide, and as tall as the screen's aspect at first use.
        ExpectNear(EMath::ScreenToUI(size), {375, EMath::curWindowScaleY() * 0.5f}, "top right");
        ExpectNear(EMath::ScreenToUI({0, 0}), {-375, -EMath::curWindowScaleY() * 0.5f}, "bottom left");
    }
    // The screen size is static, so the loop's last size would otherwise carry over into later
    // tests.
    Screen::SetSize(750, 1334);
    EXPECT_EQ(EMath::windowScale(), glm::vec2(750, 1334));
}

TEST(EMathRandom, DrawsStayInTheirRanges) {
    Random::Seed(17);
    for (int i = 0; i < 2000; ++i) {
        const int n = EMath::GetRandomValueBetweenMinMax(1, 10);
        // The upper bound is left out for int and double, while the float overload may return it.
        ASSERT_TRUE(n >= 1 && n < 10) << n;
        const double d = EMath::GetRandomValueBetweenMinMax(2.0, 3.0);
        ASSERT_TRUE(d >= 2.0 && d < 3.0) << d;
        const float f = EMath::GetRandomValueBetweenMinMax(1.0f, 10.0f);
        ASSERT_TRUE(f >= 1 && f <= 10) << f;
    }

    LogCapture log;
    // long has no supported overload: the call returns 0, which lies outside the asked range, and
    // logs one error.
    EXPECT_EQ(EMath::GetRandomValueBetweenMinMax<long>(1, 5), 0);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Unsupported data type!"});

    EXPECT_TRUE(EMath::RangeTrueOrFalse(0));
    EXPECT_FALSE(EMath::RangeTrueOrFalse(1.5f));
}

TEST(EMathRandom, DistinctIntegerListsAreCappedByWhatTheRangeHolds) {
    Random::Seed(2);
    // Both ends belong to the range, so 1 to 3 holds three values and a request for five is cut to
    // three. The order is random, hence the sort before comparing.
    std::vector<int> all = EMath::GetRandomIntList(5, 1, 3);
    ASSERT_EQ(all.size(), 3u);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));

    for (int round = 0; round < 20; ++round) {
        // Leaving out 4 and 5 keeps eight values of the ten, enough for three distinct ones.
        const std::vector<int> some = EMath::GetRandomIntList(3, 0, 9, {4, 5, 42});
        ASSERT_EQ(some.size(), 3u);
        EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 3u);
        for (int v : some) EXPECT_TRUE(v >= 0 && v <= 9 && v != 4 && v != 5) << v;
    }
    // An exclusion outside the range does not shrink it.
    EXPECT_EQ(EMath::GetRandomIntList(9, 1, 3, {7}).size(), 3u);
    EXPECT_EQ(EMath::GetRandomIntList(9, 1, 3, {1, 2, 3}).size(), 0u);
    // A minimum above the maximum counts as an empty range.
    EXPECT_TRUE(EMath::GetRandomIntList(2, 5, 1).empty());
    // An int counter that runs while it is <= INT_MAX cannot pass its limit, so this case guards
    // against a loop without end.
    std::vector<int> top = EMath::GetRandomIntList(3, INT_MAX - 1, INT_MAX);
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<int>{INT_MAX - 1, INT_MAX})) << "a range up to the largest int ends";
}

TEST(EMathCurves, ParabolaAndBezier) {
    // Halfway along the line is (2, 1, 4), and the arc adds its full height of 2 to y.
    ExpectNear(EMath::Parabola(glm::vec3(0, 1, 0), glm::vec3(4, 1, 8), 2, 0.5f), {2, 3, 4}, "apex");
    // Past the end the line stops but the arc goes on falling.
    ExpectNear(EMath::Parabola(glm::vec3(0, 0, 0), glm::vec3(4, 0, 0), 1, 2), {4, -8, 0}, "t = 2");
    ExpectNear(EMath::Parabola(glm::vec2(0, 0), glm::vec2(2, 2), 1, 0.5f), {1, 2}, "2d");

    const glm::vec3 s(0, 0, 0), m(1, 2, 0), e(2, 0, 0);
    // The weights at t = 0.5 are 1/4, 1/2 and 1/4, so x = 0.5 * 1 + 0.25 * 2 = 1 and y = 0.5 * 2 =
    // 1.
    ExpectNear(EMath::GetPoint(s, m, e, 0.5f), {1, 1, 0}, "quadratic midpoint");
    // Samples step by 1/4, which would put index 3 at t = 0.75; the last slot holds the end point
    // instead, so the curve is closed off exactly.
    const auto curve = EMath::Bezier(s, m, e, 4);
    ASSERT_EQ(curve.size(), 4u);
    ExpectNear(curve[0], s, "first");
    ExpectNear(curve[1], EMath::GetPoint(s, m, e, 0.25f), "second");
    ExpectNear(curve[3], e, "last is the end point");

    // Here t is the index over the count, 2 / 4 = 0.5, so the result must equal the quadratic
    // midpoint above. An index past the count is held at the end of the curve.
    ExpectNear(EMath::GetPoint({s, m, e}, 4, 2), {1, 1, 0}, "De Casteljau agrees");
    ExpectNear(EMath::GetPoint({s, m, e}, 4, 9), e, "index clamped");
    ExpectNear(EMath::GetPoint({m}, 4, 1), m, "one point");
}

TEST(EMathCurves, PathPointsSpanTheControlPolygon) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    // The sides measure 3 and 4, which gives 7. In the next case the length is 1 and is doubled to
    // 2.
    EXPECT_EQ(EMath::GetNnumber(points), 7);
    EXPECT_EQ(EMath::GetNnumber({{0, 0, 0}, {1, 0, 0}}), 2) << "short polygons are doubled";
    const auto path = EMath::GetPathPoints(points);
    // Seven steps need eight samples, because both ends are included.
    ASSERT_EQ(path.size(), 8u);
    ExpectNear(path.front(), points.front(), "start");
    ExpectNear(path.back(), points.back(), "end");
    // Coincident points give one sample, not a division by zero.
    const auto still = EMath::GetPathPoints({{1, 1, 1}, {1, 1, 1}});
    ASSERT_EQ(still.size(), 1u);
    ExpectNear(still[0], {1, 1, 1}, "still");
}

TEST(EMathCircles, EvenCirclesAndArcs) {
    const auto circle = EMath::GetCirclePoint({0, 0}, 1, 4);
    ASSERT_EQ(circle.size(), 4u);
    ExpectNear(circle[0], {0, 1}, "0");
    // The second of four points is at +x, so the circle starts at +y and runs clockwise in steps
    // of 90 degrees.
    ExpectNear(circle[1], {1, 0}, "90");
    ExpectNear(circle[2], {0, -1}, "180");
    ExpectNear(circle[3], {-1, 0}, "270");

    // With the tail flag set the last of the three points falls on 90 degrees itself: centre (1,
    // 1) plus radius 2 along +x is (3, 1).
    const auto tail = EMath::GetCirclePoint({1, 1}, 2, 0, 90, 3, true);
    ASSERT_EQ(tail.size(), 3u);
    ExpectNear(tail[2], {3, 1}, "the tail ends at AngleMax");
    // A single point leaves no interval to divide; it stays at the lower angle, 30 degrees, giving
    // (sin 30, cos 30).
    ExpectNear(EMath::GetCirclePoint({0, 0}, 1, 30, 90, 1, true)[0], {0.5f, 0.8660254f}, "one point");
    EXPECT_TRUE(EMath::GetCirclePoint({0, 0}, 1, 0).empty());
}

TEST(EMathCircles, MidPointsAlternateAroundTheStart) {
    // The first point sits on the middle angle, and the others step away from it by 10 degrees,
    // the smaller angle first on each round.
    const auto mid = EMath::GetCirclePointMid({0, 0}, 3, 90, 10, 5);
    const float expected[] = {90, 80, 100, 70, 110};
    ASSERT_EQ(mid.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(AngleOf(mid[k]), expected[k], 1e-3) << k;

    // An arc of r * 10 degrees in radians is 10 degrees.
    const auto arc = EMath::GetCirclePointMidRadian({0, 0}, 2, 90, 2 * 10 * 0.017453292f, 3);
    EXPECT_NEAR(AngleOf(arc[1]), 80, 1e-3);
    EXPECT_NEAR(AngleOf(arc[2]), 100, 1e-3);

    // The first point lies count / 2 whole steps below the middle angle, and angles rise from
    // there. Three points start one step down at 80; four start two steps down at 70.
    const auto left = EMath::GetCirclePointLeftRadian({0, 0}, 1, 90, 10 * 0.017453292f, 3);
    const float lefts[] = {80, 90, 100};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(AngleOf(left[k]), lefts[k], 1e-3) << k;
    EXPECT_NEAR(AngleOf(EMath::GetCirclePointLeftRadian({0, 0}, 1, 90, 10 * 0.017453292f, 4)[0]), 70, 1e-3);
}

TEST(EMathCircles, RingsFillOutwardsFromTheOrigin) {
    EXPECT_TRUE(EMath::GeneratePointsOnCircles(0, 1, 1).empty());
    // Ring 1 holds round(2 pi) = 6 points, ring 2 round(4 pi) = 13 of which 3 are used.
    const auto points = EMath::GeneratePointsOnCircles(10, 1, 1);
    ASSERT_EQ(points.size(), 10u);
    ExpectNear(points[0], {0, 0}, "origin");
    ExpectNear(points[1], {1, 0}, "ring 1 starts at angle 0");
    ExpectNear(points[2], {std::cos(1.0471976f), std::sin(1.0471976f)}, "ring 1 spacing");
    // The origin and the six points of ring 1 take indices 0 to 6, so ring 2 begins at 7.
    ExpectNear(points[7], {2, 0}, "ring 2 starts at angle 0");
    ExpectNear(points[8], {2 * std::cos(6.2831855f / 13), 2 * std::sin(6.2831855f / 13)}, "ring 2 spacing");
    // Rings too tight for their spacing still take one point each.
    EXPECT_EQ(EMath::GeneratePointsOnCircles(4, 1, 100).size(), 4u);
}

TEST(EMathPlacement, RotationsAndGrids) {
    // The point is (1, 0) from the pivot in x and z and turns to (0, 1). The height comes from the
    // pivot, so the point's own y of 5 is dropped. The x-y case below does the same with z.
    ExpectNear(EMath::GetRotPos({2, 5, 1}, {1, 0, 1}, 90, true), {1, 0, 2}, "x-z plane");
    ExpectNear(EMath::GetRotPos({2, 1, 5}, {1, 1, 0}, 90, false), {1, 2, 0}, "x-y plane");

    // After the start come the x gap, the points per row, the y gap and the total count: three
    // points fill the first row and the other two begin the next.
    const auto grid = EMath::GetRectanglePoint({1, 1}, 2, 3, 5, 5);
    const glm::vec2 expected[] = {{1, 1}, {3, 1}, {5, 1}, {1, 6}, {3, 6}};
    ASSERT_EQ(grid.size(), 5u);
    for (int i = 0; i < 5; ++i) ExpectNear(grid[i], expected[i], "grid");
    LogCapture log;
    // Zero points per row cannot form a grid, so the result is empty and one error is logged.
    EXPECT_TRUE(EMath::GetRectanglePoint({0, 0}, 1, 0, 1, 3).empty());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

// Left and bottom edges count as inside, right and top edges as outside, so a point on an edge
// shared by two adjoining squares belongs to just one of them.
TEST(EMathTests, PointInPolygonFollowsTheEdgeRule) {
    const std::vector<glm::vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const struct {
        glm::vec2 p;
        bool inside;
        const char* where;
    } cases[] = {
        {{0.5f, 0.5f}, true, "centre"},   {{0, 0.5f}, true, "left edge"}, {{1, 0.5f}, false, "right edge"},
        {{0.5f, 0}, true, "bottom edge"}, {{0.5f, 1}, false, "top edge"}, {{1.5f, 0.5f}, false, "outside"},
    };
    for (const auto& c : cases) EXPECT_EQ(EMath::IsPointInPolygon(c.p, square), c.inside) << c.where;
    EXPECT_FALSE(EMath::IsPointInPolygon({0, 0}, {}));
    // A concave U: the notch is outside.
    const std::vector<glm::vec2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // x = 1.5 at y = 2 lies between the two arms of the U, although it is within the bounding box;
    // x = 0.5 lies in the left arm.
    EXPECT_FALSE(EMath::IsPointInPolygon({1.5f, 2}, u));
    EXPECT_TRUE(EMath::IsPointInPolygon({0.5f, 2}, u));
}

TEST(EMathTests, MapAndOffsetIndex) {
    // Halfway through 0 to 1 gives halfway through -0.6 to 0. The last argument is an exponent on
    // that fraction: below, 5 of 10 squared is 0.25, so 100 yields 25.
    EXPECT_FLOAT_EQ(EMath::Map(0, 1, -0.6f, 0, 0.5f, 1), -0.3f);
    EXPECT_FLOAT_EQ(EMath::Map(0, 10, 0, 100, 5, 2), 25);
    // The index is num / offset rounded to the nearest integer, with halves going to the even one:
    // 2.5 gives 2 but 3.5 gives 4. An offset of 0 gives 0 instead of a division.
    const struct {
        float offset, num;
        int index;
    } cases[] = {
        {1, 2.5f, 2}, {1, 3.5f, 4}, {2, 3, 2}, {0.5f, 1.2f, 2}, {1, -2.5f, -2}, {0, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(EMath::OffsetIndex(c.offset, c.num), c.index) << c.num << "/" << c.offset;
}

// Grids are written row by row (j from the top) and read as blocks[i][j].
std::vector<std::vector<int>> Grid(const std::vector<std::string>& rows) {
    // The outer index is the column. The width is taken from the first row, so there must be at
    // least one row and none may be longer than the first.
    std::vector<std::vector<int>> blocks(rows[0].size(), std::vector<int>(rows.size()));
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i) blocks[i][j] = rows[j][i];
    return blocks;
}

// Turns the column-first flags back into rows of text, so a failure prints in the same layout as
// the grid.
std::vector<std::string> Flags(const std::vector<std::vector<bool>>& flags, size_t height) {
    std::vector<std::string> rows(height);
    for (const auto& column : flags)
        for (size_t j = 0; j < height; ++j) rows[j] += column[j] ? '#' : '.';
    return rows;
}

TEST(EMathMatches, FlagsRunsInEveryDirection) {
    // Runs need at least three equal letters. In the L case the corner letter belongs to both the
    // row and the column run, and each arm must still be found in full.
    const struct {
        std::vector<std::string> grid;
        std::vector<std::string> flags;
        const char* shape;
    } cases[] = {
        {{"aaab", "bcdb", "cdeb"}, {"####", "...#", "...#"}, "row and column"},
        {{"abc", "dae", "fga"}, {"#..", ".#.", "..#"}, "diagonal"},
        {{"abc", "dce", "cga"}, {"..#", ".#.", "#.."}, "anti-diagonal"},
        {{"aaa", "abc", "ade"}, {"###", "#..", "#.."}, "an L keeps both arms"},
        {{"aab", "bca", "cbb"}, {"...", "...", "..."}, "no run"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Flags(EMath::FindMathces(static_cast<int>(c.grid[0].size()), static_cast<int>(c.grid.size()), 3,
                                           Grid(c.grid)),
                        c.grid.size()),
                  c.flags)
            << c.shape;

    LogCapture log;
    // The sizes claim 4 by 4 but the grid is 3 by 1. The run in it is ignored, one error is
    // logged, and the flags still have the claimed size.
    const auto none = EMath::FindMathces(4, 4, 3, Grid({"aaa"}));
    EXPECT_EQ(Flags(none, 4), std::vector<std::string>(4, "...."));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

}  // namespace
