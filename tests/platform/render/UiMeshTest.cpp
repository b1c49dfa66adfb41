/*
 * Checks the meshes of filled and sliced images by measuring them, so the order and number of
 * their vertices stay free to change. A filled shape comes back as a polygon: its area is compared
 * with the expected share, and two points are tried against it, one that must be covered and one
 * that must not. A sliced image is written to a triangle list, and its column and row sizes are
 * read back from the distinct vertex coordinates.
 */
#include <gtest/gtest.h>

#include <span>

#include "platform/render/UiMesh.h"
#include "platform/scene/Node.h"
#include "support/EngineFixture.h"

namespace {
using UiMeshTest = EngineFixture;

// Shoelace sum: the cross products of the edges add up to twice the signed area, so a unit square
// sums to 2 or -2 and gives 1. Taking the absolute value lets either winding pass; an empty
// polygon gives 0.
float Area(std::span<const glm::vec2> polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

// Inside the fan round the first point, which need not be convex.
bool FanContains(std::span<const glm::vec2> fan, const glm::vec2& p) {
    // Written as i + 1 < size, since size() - 1 would wrap round on an empty fan. Fewer than three
    // points make no triangle and contain nothing.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const glm::vec2 a = fan[0], b = fan[i], c = fan[i + 1];
        const auto side = [&](glm::vec2 u, glm::vec2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        // Accepts both windings. Zero fits either sign, so a point on an edge counts as inside.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

TEST_F(UiMeshTest, FilledImagesShowTheirShareFromTheOrigin) {
    const struct {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Probes close to the fill's edge: 0.6 from the bottom ends at y = 0.6, between 0.55 and
        // 0.65; from the top it ends at 0.4, between 0.45 and 0.35.
        glm::vec2 shown, hidden;
        float area;
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}, 0.25f},
        {FillMethod::Horizontal, 1, true, 0.25f, {0.8f, 0.5f}, {0.7f, 0.5f}, 0.25f},
        {FillMethod::Vertical, 0, true, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}, 0.6f},
        {FillMethod::Vertical, 3, true, 0.6f, {0.5f, 0.45f}, {0.5f, 0.35f}, 0.6f},  // 3 reads as 1: from the top
        // Radial360 from the top, clockwise: a quarter is the top right.
        {FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}, 0.25f},
        {FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}, 0.25f},
        {FillMethod::Radial360, 0, true, 0.75f, {0.25f, 0.25f}, {0.75f, 0.25f}, 0.75f},  // 6 o'clock round to 3
        {FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.25f}, {0.75f, 0.25f}, 0.5f},
        {FillMethod::Radial90, 0, true, 0.5f, {0.25f, 0.75f}, {0.75f, 0.25f}, 0.5f},
        {FillMethod::Radial360, 1, true, 1.0f, {0.1f, 0.1f}, {2, 2}, 1.0f},
    };
    Image* image = Node::Create("Bar")->AddComponent<Image>();
    image->set_type(ImageType::Filled);
    for (const auto& c : cases) {
        image->set_fillMethod(c.method);
        image->set_fillOrigin(c.origin);
        image->set_fillClockwise(c.clockwise);
        image->set_fillAmount(c.amount);
        const auto shape = FilledShape(*image);
        const std::string what = std::string(EnumName(c.method)) + " " + std::to_string(c.origin) +
                                 (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
        EXPECT_NEAR(Area(shape), c.area, 1e-4f) << what;
        EXPECT_TRUE(FanContains(shape, c.shown)) << what;
        EXPECT_FALSE(FanContains(shape, c.hidden)) << what;
    }
    image->set_fillAmount(0);
    EXPECT_TRUE(FilledShape(*image).empty());
}

TEST_F(UiMeshTest, SlicedImagesKeepTheirBorderAndShrinkItWhenTooSmall) {
    Image* image = Node::Create("Panel")->AddComponent<Image>();
    image->set_type(ImageType::Sliced);
    image->set_border({32, 10, 32, 10});
    const struct {
        Rect rect;
        // In a rect 32 wide the borders want 64, so they are scaled by a half to 16 each. The
        // height of 100 has room for both, so the bottom row keeps its 10.
        float left, right, bottom;  // widths of the left and right columns, height of the bottom row
    } cases[] = {
        {{{0, 0}, {300, 100}}, 32, 32, 10}, {{{0, 0}, {32, 100}}, 16, 16, 10},  // narrower than both borders: halved
    };
    for (const auto& c : cases) {
        TriangleList out;
        AddImage(out, *image, c.rect, ScreenAffine{}, glm::vec4(1));
        const auto& v = out.vertices();
        ASSERT_EQ(v.size() % 4, 0u);
        std::vector<float> xs, ys;
        for (const Vertex& vertex : v) {
            xs.push_back(vertex.position.x);
            ys.push_back(vertex.position.y);
        }
        // unique drops only neighbouring equals, hence the sort.
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        // Three, not four: in the narrow case the columns meet, leaving x = 0, 16 and 32.
        ASSERT_GE(xs.size(), 3u);
        EXPECT_FLOAT_EQ(xs[1] - xs[0], c.left);
        EXPECT_FLOAT_EQ(xs.back() - xs[xs.size() - 2], c.right);
        EXPECT_FLOAT_EQ(ys[1] - ys[0], c.bottom);
    }
}
}  // namespace
