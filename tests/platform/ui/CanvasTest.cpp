/*
 * Checks how a canvas gets its scale and size from the screen, how canvases are ordered, how a
 * world canvas is projected to the screen, and how CanvasGroup settings combine down the
 * hierarchy. The scaler turns the screen size into a scale factor, and the canvas rect is the
 * screen divided by it. Child rects are laid out in those canvas units and mapped back to pixels
 * by screenRect.
 */
#include "UiTestSupport.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace {
using CanvasTest = UiFixture;

// The reference size is 750 x 1334. On 1500 x 1334 the ratios are 2 and 1; blending their
// logarithms half way gives the square root of 2, where a plain average would give 1.5. Match 0
// uses the width ratio alone, 1242 / 750 = 1.656, and match 1 the height ratio, 2688 / 1334.
TEST_F(CanvasTest, ScalerBlendsWidthAndHeightRatiosOnALogScale) {
    const struct {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {750, 1334, 0.0f, 1.0f},       {750, 1334, 1.0f, 1.0f},       {1242, 2688, 0.0f, 1.656f},
        {1242, 2688, 1.0f, 2.014993f}, {1242, 2688, 0.2f, 1.722277f}, {1500, 1334, 0.5f, 1.414214f},
        {2048, 2732, 1.0f, 2.047976f},
    };
    Canvas* canvas = MakeCanvas("canvas");
    auto* scaler = canvas->node()->GetComponent<CanvasScaler>();
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->set_matchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_TRUE(Near(canvas->rectTransform()->rect().size(), glm::vec2(c.w, c.h) / c.scale, 1e-2f));
    }
}

// The setter stores the clamped value, so reading it back gives 1 and not 1.5.
TEST_F(CanvasTest, MatchOutsideTheRangeIsClampedWithAWarning) {
    Canvas* canvas = MakeCanvas("canvas");
    auto* scaler = canvas->node()->GetComponent<CanvasScaler>();
    LogCapture log;
    scaler->set_matchWidthOrHeight(1.5f);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CanvasScaler: match 1.500000 is outside [0, 1], clamped"));
}

TEST_F(CanvasTest, AScreenChangeRefitsTheCanvasOnTheNextFrame) {
    Canvas* canvas = MakeCanvas("canvas");
    RectTransform* corner = MakeRect(canvas->node(), "corner", {{1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0}});
    Screen::SetSize(1500, 2000);  // 2x wide: the canvas is 750 x 1000
    Frames(1);
    // Local positions count from the canvas centre, so the top right corner is half of 750 x 1000.
    EXPECT_TRUE(Near(glm::vec2(corner->node()->localPosition()), {375, 500}));
    EXPECT_TRUE(Near(corner->screenRect()->max, {1500, 2000}));
}

// The nested canvas has the highest order, yet it is not listed because it sits under another
// canvas; the inactive one is left out as well.
TEST_F(CanvasTest, RootCanvasesComeFrontMostFirst) {
    Canvas* normal = MakeCanvas("normal", 0);
    Canvas* modal = MakeCanvas("modal", 10);
    Canvas* tips = MakeCanvas("tips", 10);  // same order, later in the hierarchy: in front
    Canvas* nested = MakeCanvas("nested", 99, normal->node());
    Canvas* hidden = MakeCanvas("hidden", 50);
    hidden->node()->SetActive(false);
    EXPECT_EQ(Canvas::RootCanvasesFrontToBack(), (std::vector<Canvas*>{tips, modal, normal}));
    EXPECT_EQ(Canvas::RootCanvasOf(nested->node()), normal);
}

// Until a projection is set, a world canvas has no screen rect. The canvas is 2 x 1 around (10,
// 0), so its corners (9, -0.5) and (11, 0.5) become (900, -50) and (1100, 50) at 100 pixels a
// unit.
TEST_F(CanvasTest, WorldCanvasReachesTheScreenThroughTheCameraProjection) {
    Canvas* canvas = MakeCanvas("egg");
    canvas->set_renderMode(CanvasRenderMode::WorldSpace);
    canvas->rectTransform()->set_sizeDelta({2, 1});
    canvas->node()->set_localPosition({10, 0, 5});
    EXPECT_FALSE(canvas->rectTransform()->screenRect());
    Canvas::SetWorldToScreen([](const glm::vec3& p) { return std::optional<glm::vec2>(glm::vec2(p) * 100.0f); });
    const auto rect = canvas->rectTransform()->screenRect();
    ASSERT_TRUE(rect);
    EXPECT_TRUE(Near(rect->min, {900, -50}));
    EXPECT_TRUE(Near(rect->max, {1100, 50}));
}

// Alpha multiplies, 0.5 * 0.5 = 0.25, while one non-interactable group is enough to block the
// button. The window lies above that group and is unaffected. A disabled group drops out of both
// results, and alpha is clamped to 1 when set.
TEST_F(CanvasTest, GroupsMultiplyAlphaAndAnyGroupAboveCanStopInteraction) {
    Node* window = Node::Create("window");
    Node* panel = Node::Create("panel", window);
    Node* button = Node::Create("button", panel);
    auto* outer = window->AddComponent<CanvasGroup>();
    auto* inner = panel->AddComponent<CanvasGroup>();
    outer->set_alpha(0.5f);
    inner->set_alpha(0.5f);
    inner->set_interactable(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(button), 0.25f);
    EXPECT_FALSE(CanvasGroup::InteractableFor(button));
    EXPECT_TRUE(CanvasGroup::InteractableFor(window));
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsFor(button));
    inner->set_enabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(button), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableFor(button));
    outer->set_alpha(3);
    EXPECT_EQ(outer->alpha(), 1.0f);
}
}  // namespace
