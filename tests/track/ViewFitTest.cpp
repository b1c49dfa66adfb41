// The view's fit: the smallest size from the table's upwards and the shift
// at which every point stays clear of the controls and inside the screen.

#include "track/ViewFit.h"

#include <gtest/gtest.h>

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

TEST(ViewFit, AFitOnlyABiggerSizeCouldMakeIsRefused) {
    const ScreenBox everything{{0, 0}, {100, 200}};
    EXPECT_FALSE(FitView(Column(-1, 1), {everything}, kScreen, 10, 20, 0));
    EXPECT_FALSE(FitView({}, {}, kScreen, 10, 20, 0));
    EXPECT_FALSE(FitView(Column(-1, 1), {}, {0, 0}, 10, 20, 0));
}
}  // namespace
