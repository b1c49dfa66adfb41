/*
 * Finds the view by plain search. FitView climbs through the sizes from `minSize` and, at each,
 * walks a ladder of shifts from low to high, asking Clear about every pair it tries. Clear
 * projects the outlines and points to pixels and answers yes or no. The first size with a clear
 * shift ends the search, so a smaller size wins over a better centred one.
 */
#include "track/ViewFit.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace {
// Sizes tried grow by this share each time; shifts are tried this far apart.
constexpr float kSizeStep = 0.01f;
constexpr float kShiftStep = 0.25f;

bool Clear(const std::vector<ViewFitPoint>& points, const std::vector<ScreenBox>& controls, glm::vec2 screen,
           float size, float shift, float edge, const std::vector<WholeOrNone>& wholeOrNone) {
    // Half the screen's height shows `size` units: 1000 pixels at size 10 give 50 pixels a unit,
    // on both axes.
    const float perUnit = screen.y / (2 * size);
    for (const WholeOrNone& shape : wholeOrNone) {
        // Cut by an edge when its corners lie both inside and outside, or round it.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec2& corner : shape) {
            const glm::vec2 at = screen / 2.0f + glm::vec2(corner.x, corner.y - shift) * perUnit;
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
        if (shape.empty()) continue;
        const bool inside = lo.x >= 0 && lo.y >= 0 && hi.x <= screen.x && hi.y <= screen.y;
        // Judged on the box round the corners, so an outline larger than the screen, with no
        // corner in it, is still caught. Touching an edge counts as outside, and `edge` plays no
        // part here.
        const bool outside = hi.x <= 0 || hi.y <= 0 || lo.x >= screen.x || lo.y >= screen.y;
        if (!inside && !outside) return false;
    }
    for (const ViewFitPoint& p : points) {
        // Raising the camera lowers everything on the screen, hence the minus.
        const glm::vec2 at = screen / 2.0f + glm::vec2(p.camera.x, p.camera.y - shift) * perUnit;
        const float r = p.radius * perUnit;
        if (at.x - r < edge || at.y - r < edge || at.x + r > screen.x - edge || at.y + r > screen.y - edge)
            return false;
        // The point counts as a square of half-width `r`; one that merely touches a control is
        // clear of it.
        for (const ScreenBox& box : controls)
            if (at.x + r > box.min.x && at.x - r < box.max.x && at.y + r > box.min.y && at.y - r < box.max.y)
                return false;
    }
    return true;
}
}  // namespace

std::optional<ViewFit> FitView(const std::vector<ViewFitPoint>& points, const std::vector<ScreenBox>& controls,
                               glm::vec2 screen, float minSize, float maxSize, float edge,
                               const std::vector<WholeOrNone>& wholeOrNone) {
    // Written as negated comparisons so that NaN is refused too. A size of zero would never grow
    // by multiplying.
    if (points.empty() || !(screen.x > 0 && screen.y > 0) || !(minSize > 0)) return std::nullopt;
    for (float size = minSize; size <= maxSize; size *= 1 + kSizeStep) {
        // Of the shifts that clear everything, the middle one leaves the most room both ways.
        const int reach = static_cast<int>(std::ceil(size / kShiftStep));
        int first = 0, last = -1;
        bool found = false;
        for (int i = -reach; i <= reach; ++i) {
            if (!Clear(points, controls, screen, size, static_cast<float>(i) * kShiftStep, edge, wholeOrNone)) {
                // Only the first unbroken run of clear shifts counts; a middle taken across a gap
                // could land on a blocked shift.
                if (found) break;
                continue;
            }
            if (!found) first = i;
            found = true;
            last = i;
        }
        // A run from step 3 to step 6 gives 4.5 * 0.25 = 1.125 units, which may lie between two
        // tried shifts.
        if (found) return ViewFit{size, static_cast<float>(first + last) / 2 * kShiftStep};
    }
    return std::nullopt;
}
