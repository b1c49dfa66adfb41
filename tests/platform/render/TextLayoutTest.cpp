/*
 * Lays labels out in rectangles and checks line counts, placement, truncation and rich text, then
 * checks that the cached layout keeps up with the label. LayOutText works everything out anew from
 * the label, the rectangle and the pixels per unit, so it serves as the reference for
 * CachedLayout. Rectangles and glyph boxes are in units with y upwards, while a glyph's region is
 * measured in the pixels it was rasterized at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Node.h"
#include "support/EngineFixture.h"

namespace {
class TextLayoutTest : public EngineFixture {
protected:
    Text* MakeLabel(const std::string& text) {
        Text* label = Node::Create("Label")->AddComponent<Text>();
        label->set_text(text);
        label->set_fontSize(30);
        return label;
    }

    // The box round every glyph laid out.
    static Rect Bounds(const TextLayout& layout) {
        // With no glyphs the box stays inside out, with its minimum above its maximum, so callers
        // need a layout that has some.
        Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const LaidGlyph& g : layout.glyphs) {
            box.min = glm::min(box.min, g.rect.min);
            box.max = glm::max(box.max, g.rect.max);
        }
        return box;
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesToTheWidthAndBreaksAtNewlines) {
    const struct {
        const char* text;
        float width;
        HorizontalWrapMode mode;
        int lines;
    } cases[] = {
        {"one two three", 1000, HorizontalWrapMode::Wrap, 1},
        {"one two three", 160, HorizontalWrapMode::Wrap, 2},  // "one two" fits 160 units at size 30, not more
        {"one two three", 40, HorizontalWrapMode::Wrap, 3},
        {"one two three", 40, HorizontalWrapMode::Overflow, 1},
        {"unbreakable", 10, HorizontalWrapMode::Wrap, 1},  // a long word keeps its line
        {"a\nb\n\nc", 1000, HorizontalWrapMode::Overflow, 4},
        {"", 100, HorizontalWrapMode::Wrap, 1},
    };
    // Blank lines count: the text with two newlines in a row has four lines, and an empty text
    // still has one. Without wrapping, only newlines break a line.
    for (const auto& c : cases) {
        Text* label = MakeLabel(c.text);
        label->set_horizontalOverflow(c.mode);
        const TextLayout layout = LayOutText(*label, {{0, 0}, {c.width, 400}}, 1);
        EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(TextLayoutTest, PlacesTheBlockByItsAlignment) {
    const Rect rect{{-200, -100}, {200, 100}};
    Text* label = MakeLabel("Money 12.5K");
    for (int anchor = 0; anchor < 9; ++anchor) {
        label->set_alignment(static_cast<TextAnchor>(anchor));
        const Rect box = Bounds(LayOutText(*label, rect, 2));
        // Anchors run row by row from the top left. Anchor 5 gives column 2 and row 1, so the
        // block must touch the right edge and be centred in height.
        const int column = anchor % 3, row = anchor / 3;
        // Glyph boxes sit a few units inside the line box (bearings, leading).
        const float slack = 12;
        // One distance for each column, and below one for each row, each of them 0 when the block
        // sits exactly there. The centres need no subtraction because the rectangle is centred on
        // the origin.
        const float xs[] = {box.min.x - rect.min.x, box.center().x, box.max.x - rect.max.x};
        const float ys[] = {box.max.y - rect.max.y, box.center().y, box.min.y - rect.min.y};
        EXPECT_NEAR(xs[column], 0, slack) << anchor;
        EXPECT_NEAR(ys[row], 0, slack) << anchor;
    }
}

TEST_F(TextLayoutTest, TruncateDropsTheLinesThatDoNotFitWhole) {
    Text* label = MakeLabel("a\nb\nc");
    const Rect low{{0, 0}, {200, 75}};  // two lines of size 30 fit, three do not
    label->set_verticalOverflow(VerticalWrapMode::Truncate);
    EXPECT_EQ(LayOutText(*label, low, 1).shownLines, 2);
    label->set_verticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(LayOutText(*label, low, 1).shownLines, 3);
    label->set_verticalOverflow(VerticalWrapMode::Truncate);
    // At 10 units high not even the first line fits, so nothing at all is drawn.
    EXPECT_TRUE(LayOutText(*label, {{0, 0}, {200, 10}}, 1).glyphs.empty());
}

TEST_F(TextLayoutTest, RichTextTagsChangeColourSizeAndFace) {
    Text* label = MakeLabel("a<color=#ff0000>a</color><size=60>a</size><b>a</b>");
    label->set_color({0, 0, 1, 1});
    // Keeps the four letters on one line, so that wrapping cannot affect the comparison of their
    // boxes.
    label->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    const TextLayout layout = LayOutText(*label, {{0, 0}, {400, 200}}, 1);
    // One glyph for each letter a; the tags themselves must leave none.
    ASSERT_EQ(layout.glyphs.size(), 4u);
    const auto& g = layout.glyphs;
    EXPECT_EQ(g[0].color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(g[1].color, glm::vec4(1, 0, 0, 1));
    // Size 60 against the label's 30 makes twice the height. Glyphs are rasterized to whole
    // pixels, so the ratio is only close to 2.
    EXPECT_NEAR(g[2].rect.size().y / g[0].rect.size().y, 2, 0.25f);
    EXPECT_GT(g[3].rect.size().x, g[0].rect.size().x);  // the bold face is wider
    // Rasterized for the screen: twice the pixels per unit, the same size in units.
    const TextLayout sharp = LayOutText(*label, {{0, 0}, {400, 200}}, 2);
    EXPECT_NEAR(sharp.glyphs[0].rect.size().y / g[0].rect.size().y, 1, 0.15f);
    // The region has about twice the pixels in height, while the box compared above keeps its size
    // in units.
    EXPECT_NEAR(float(sharp.glyphs[0].region.size.y) / float(g[0].region.size.y), 2, 0.25f);
}
}  // namespace

namespace {
// The glyphs as drawn: where, from which picture, in which colour (the label's as it is now).
using DrawnGlyph = std::tuple<glm::vec2, glm::vec2, int, glm::vec2, glm::vec4>;
// Takes the colour through GlyphColor with the label rather than from the glyph alone, so a kept
// layout is judged by the colour it would be drawn in now. The page and the texture corner are
// included so that a glyph pointing to an old place in the atlas counts as different.
std::vector<DrawnGlyph> Drawn(const TextLayout& layout, const Text& label) {
    std::vector<DrawnGlyph> out;
    for (const LaidGlyph& g : layout.glyphs)
        out.emplace_back(g.rect.min, g.rect.max, g.region.page, g.region.uvMin, GlyphColor(g, label));
    return out;
}

TEST_F(TextLayoutTest, TheKeptLayoutFollowsEveryChangeOfTheLabel) {
    Text* label = MakeLabel("Income <color=#ff0000>12.5K</color> / sec");
    const Rect rect{{-200, -50}, {200, 50}};
    // Each entry changes one input of the layout: the label, the rectangle, the pixels per unit,
    // or the atlas and font behind the glyphs. The changes add up, so every step starts from the
    // state the one before it left.
    const std::function<void(Text&, Rect&, float&)> changes[] = {
        [](Text& t, Rect&, float&) { t.set_text("Income 99.9M / sec"); },
        [](Text& t, Rect&, float&) { t.set_fontSize(44); },
        [](Text& t, Rect&, float&) { t.set_fontStyle(FontStyle::Bold); },
        [](Text& t, Rect&, float&) { t.set_alignment(TextAnchor::LowerRight); },
        [](Text& t, Rect&, float&) { t.set_horizontalOverflow(HorizontalWrapMode::Overflow); },
        [](Text& t, Rect&, float&) { t.set_verticalOverflow(VerticalWrapMode::Truncate); },
        [](Text& t, Rect&, float&) { t.set_lineSpacing(2); },
        [](Text& t, Rect&, float&) { t.set_color({0.2f, 0.4f, 0.6f, 0.5f}); },  // the tagged run keeps its red
        [](Text&, Rect& r, float&) { r.max.x = 60; },                             // wraps
        [](Text&, Rect&, float& ppu) { ppu = 3; },
        [](Text&, Rect&, float&) { TextureAtlas::Reset(); },
        [](Text&, Rect&, float&) { Font::Reset(); },
    };
    Rect at = rect;
    float pixelsPerUnit = 1.5f;
    // Fills the cache before the first change, so that there is an old layout which the change has
    // to replace.
    ASSERT_FALSE(CachedLayout(*label, at, pixelsPerUnit).glyphs.empty());
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i](*label, at, pixelsPerUnit);
        // Laid out before the cached one is asked for, so after a reset both are compared against
        // the same newly filled atlas.
        const TextLayout fresh = LayOutText(*label, at, pixelsPerUnit);
        const TextLayout& kept = CachedLayout(*label, at, pixelsPerUnit);
        EXPECT_EQ(Drawn(kept, *label), Drawn(fresh, *label)) << "change " << i;
        EXPECT_EQ(kept.lines, fresh.lines) << "change " << i;
        EXPECT_EQ(kept.size, fresh.size) << "change " << i;
    }
    // Unchanged, it is the same layout, frame after frame.
    const TextLayout* first = &CachedLayout(*label, at, pixelsPerUnit);
    // The address of the glyph storage is compared, not its contents, so an equal layout built
    // anew in other memory would fail.
    const LaidGlyph* glyphs = first->glyphs.data();
    EXPECT_EQ(CachedLayout(*label, at, pixelsPerUnit).glyphs.data(), glyphs);
}
}  // namespace
