// The view's fit: the smallest size from the table's upwards and the shift
// at which every point stays clear of the controls and inside the screen.

#include "track/ViewFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A 100 x 200 screen: 10 units from the middle to the top at size 10, so 10 pixels a unit.
constexpr glm::vec2 kScreen{100, 200};

std::vector<ViewFitPoint> Column(float bottom, float top) {
    std::vector<ViewFitPoint> points;
    for (float y = bottom; y <= top; y += 0.5f) points.push_back({{0, y}, 0.5f});
    return points;
}

TEST(ViewFit, KeepsTheTableSizeWhenEverythingFitsAndShiftsClearOfTheControls) {
    const ScreenBox topBar{{0, 180}, {100, 200}};     // the top 2 units
    const ScreenBox bottomPanel{{0, 0}, {100, 40}};   // the bottom 4 units
    const struct {
        const char* name;
        std::vector<ViewFitPoint> points;
        std::vector<ScreenBox> controls;
        float size, shift;
    } cases[] = {
        // Centred between the controls, which leave 14 units from -6 to 8.
        {"fits as it stands", Column(-3, 3), {topBar, bottomPanel}, 10, -1},
        {"clears only when shifted", Column(-5, 5), {topBar, bottomPanel}, 10, -1},
        {"no control", Column(-3, 3), {}, 10, 0},
        // 17 units of route with its margins where 14 are free: the view widens until 1.4 S holds them.
        {"zoomed out", Column(-8, 8), {topBar, bottomPanel}, 12.2f, -1.2f},
    };
    for (const auto& c : cases) {
        const auto fit = FitView(c.points, c.controls, kScreen, 10, 20, 0);
        ASSERT_TRUE(fit) << c.name;
        EXPECT_NEAR(fit->orthographicSize, c.size, 0.15f) << c.name;
        EXPECT_NEAR(fit->shiftUp, c.shift, 0.3f) << c.name;
    }
}

TEST(ViewFit, AThingSeenWholeOrNotAtAllIsNeverCutByTheEdge) {
    // The top edge stands 10 units up at size 10 and shift 0, through the middle of each thing.
    const struct {
        const char* name;
        WholeOrNone shape;
    } cases[] = {
        {"across the top edge", {{-5, 9}, {5, 9}, {-5, 11}, {5, 11}}},
        {"at the top right corner", {{4, 9}, {6, 9}, {4, 11}, {6, 11}}},
        {"a sliver over the edge", {{0, 9.9f}, {0, 10.1f}}},
    };
    for (const auto& c : cases) {
        const auto fit = FitView(Column(-3, 3), {}, kScreen, 10, 20, 0, {c.shape});
        ASSERT_TRUE(fit) << c.name;
        // Seen from the middle of the screen: half the size across each way, the size up from the shift.
        const float top = fit->orthographicSize + fit->shiftUp, side = fit->orthographicSize / 2;
        bool in = true, out = true;
        for (const glm::vec2& corner : c.shape) {
            in &= corner.y <= top && std::abs(corner.x) <= side;
            out &= corner.y >= top;
        }
        EXPECT_TRUE(in || out) << c.name << ": cut at size " << fit->orthographicSize << ", shift " << fit->shiftUp;
    }
}

TEST(ViewFit, AFitOnlyABiggerSizeCouldMakeIsRefused) {
    const ScreenBox everything{{0, 0}, {100, 200}};
    EXPECT_FALSE(FitView(Column(-1, 1), {everything}, kScreen, 10, 20, 0));
    EXPECT_FALSE(FitView({}, {}, kScreen, 10, 20, 0));
    EXPECT_FALSE(FitView(Column(-1, 1), {}, {0, 0}, 10, 20, 0));
}
}  // namespace
