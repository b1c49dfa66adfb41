/*
 * Checks the layout arithmetic that ties anchors, pivot, size delta and anchored position to a
 * node's local position and its rectangle on the screen. The anchored position is the value that
 * is kept: the local position is worked out again when a parent's rectangle changes, while a move
 * made through the node is turned back into a new anchored position. The tests alter one side and
 * read the other.
 */
#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"

namespace {
using RectTransformTest = UiFixture;

// Spells out a vector for the failure messages.
std::string Str(const glm::vec2& v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

// The size is the anchor span plus the size delta. The local position is the point within the span
// that the pivot picks, plus the anchored position. For the top right corner that is (100, 50) +
// (-5, -5) = (95, 45); for the inset one the span of 200 x 100 less 20 leaves 180 x 80.
TEST_F(RectTransformTest, PlacesThePivotRelativeToTheAnchorsInTheParentRectangle) {
    // A 200 x 100 parent with its pivot in the centre spans (-100, -50) to (100, 50).
    const struct {
        const char* what;
        Layout layout;
        // Expected position of the element's pivot, measured from the parent's pivot.
        glm::vec2 local;
        glm::vec2 size;
    } cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, 5}}, {10, 5}, {40, 20}},
        {"top right corner", {{1, 1}, {1, 1}, {1, 1}, {40, 20}, {-5, -5}}, {95, 45}, {40, 20}},
        {"bottom left, pivot centred", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 20}, {20, 10}}, {-80, -40}, {40, 20}},
        {"stretched, inset 10", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}}, {0, 0}, {180, 80}},
        {"stretched across the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}}, {0, 50}, {200, 30}},
    };
    Node* parent = Node::Create("parent");
    parent->AddComponent<RectTransform>()->set_sizeDelta({200, 100});
    for (const auto& c : cases) {
        RectTransform* rect = MakeRect(parent, c.what, c.layout);
        EXPECT_TRUE(Near(glm::vec2(rect->node()->localPosition()), c.local))
            << c.what << " at " << Str(glm::vec2(rect->node()->localPosition()));
        EXPECT_TRUE(Near(rect->rect().size(), c.size)) << c.what;
        // Working out the local position must leave the anchored position as it was given.
        EXPECT_TRUE(Near(rect->anchoredPosition(), c.layout.position)) << c.what;
    }
}

TEST_F(RectTransformTest, KeepsAnchoredPositionsWhenTheParentRectangleChanges) {
    Node* parent = Node::Create("parent");
    auto* parentRect = parent->AddComponent<RectTransform>();
    parentRect->set_sizeDelta({200, 100});
    RectTransform* corner = MakeRect(parent, "corner", {{1, 1}, {1, 1}, {1, 1}, {40, 20}, {-5, -5}});
    RectTransform* band = MakeRect(parent, "band", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}});
    RectTransform* inBand = MakeRect(band->node(), "inBand", {{1, 0}, {1, 0}, {1, 0}, {10, 10}, {0, 0}});
    // The children are already placed, so this tests the update, not the first layout. The
    // parent's corner is now (200, 150), which puts the corner element at (195, 145).
    parentRect->set_sizeDelta({400, 300});
    EXPECT_TRUE(Near(glm::vec2(corner->node()->localPosition()), {195, 145}));
    EXPECT_TRUE(Near(glm::vec2(band->node()->localPosition()), {0, 150}));
    EXPECT_TRUE(Near(band->rect().size(), {400, 30}));
    // The change must pass through two levels. The band is 400 wide with its pivot at the top
    // centre, so its lower right corner is at (200, -30) from that pivot.
    EXPECT_TRUE(Near(glm::vec2(inBand->node()->localPosition()), {200, -30}));
    EXPECT_TRUE(Near(corner->anchoredPosition(), {-5, -5}));
}

TEST_F(RectTransformTest, AMoveThroughTheNodeIsTheNewAnchoredPosition) {
    Node* parent = Node::Create("parent");
    auto* parentRect = parent->AddComponent<RectTransform>();
    parentRect->set_sizeDelta({200, 100});
    RectTransform* corner = MakeRect(parent, "corner", {{1, 1}, {1, 1}, {1, 1}, {40, 20}, {0, 0}});
    corner->node()->set_localPosition({90, 40, 7});  // as a tween of the local position does
    // The anchor point is the parent's corner (100, 50), and (90, 40) lies 10 short of it on both
    // axes.
    EXPECT_TRUE(Near(corner->anchoredPosition(), {-10, -10}));
    parentRect->set_sizeDelta({300, 100});
    // The corner has moved to (150, 50), and the offset of (-10, -10) set through the node still
    // holds. The depth of 7 plays no part in anchoring and stays.
    EXPECT_EQ(corner->node()->localPosition(), glm::vec3(140, 40, 7));
}

TEST_F(RectTransformTest, AnElementMovedToAnotherParentKeepsItsAnchoring) {
    // A window is built at the scene root, then moved into its layer.
    Canvas* layer = MakeCanvas("layer");
    Node* window = Node::Create("window");
    auto* windowRect = window->AddComponent<RectTransform>();
    windowRect->set_anchorMin({0, 0});
    windowRect->set_anchorMax({1, 1});
    windowRect->set_sizeDelta({0, 0});
    RectTransform* title = MakeRect(window, "title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 80}, {0, -20}});
    // The false asks for the local placement to be kept instead of the world one, so the anchors
    // decide where the window ends up in its layer.
    window->SetParent(layer->node(), false);
    Frames(1);
    // The window now fills the 750 x 1334 layer, so its top is 667 above the centre and the title
    // hangs 20 below that.
    EXPECT_TRUE(Near(glm::vec2(title->node()->localPosition()), {0, 667 - 20}));
    const auto screen = title->screenRect();
    ASSERT_TRUE(screen);
    // On screen the title's top centre is (375, 1314), and half its width of 300 gives the right
    // edge at 525.
    EXPECT_TRUE(Near(screen->max, {525, 1314}));
}

TEST_F(RectTransformTest, ScreenCornersFollowTheCanvasScaleAndTheNodeTransform) {
    Screen::SetSize(1242, 2688);
    Canvas* canvas = MakeCanvas("canvas");
    // Matching the width: 1242 / 750 pixels per canvas unit.
    const float k = 1242.0f / 750.0f;
    RectTransform* icon = MakeRect(canvas->node(), "icon", {{0, 1}, {0, 1}, {0, 1}, {100, 100}, {0, 0}});
    auto screen = icon->screenRect();
    ASSERT_TRUE(screen);
    // The icon hangs from the top left corner, where screen y is 2688. Its 100 units are 165.6
    // pixels, so the lower edge is at 2522.4.
    EXPECT_TRUE(Near(screen->min, {0, 2688 - 100 * k}, 1e-2f)) << Str(screen->min);
    EXPECT_TRUE(Near(screen->max, {100 * k, 2688}, 1e-2f)) << Str(screen->max);

    icon->node()->set_localScale({0.5f, 0.5f, 1});  // scales about the pivot, the top left corner
    screen = icon->screenRect();
    EXPECT_TRUE(Near(screen->min, {0, 2688 - 50 * k}, 1e-2f)) << Str(screen->min);

    Node* loose = Node::Create("loose");
    // With no canvas above it a rectangle has no screen scale, so the result is empty.
    EXPECT_FALSE(loose->AddComponent<RectTransform>()->screenRect());
}
}  // namespace
