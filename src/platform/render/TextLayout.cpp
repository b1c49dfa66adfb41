/*
 * Turns a label's rich text into placed glyph rectangles. Measure flattens the tagged runs into
 * one array of characters, BreakLines cuts that array into index ranges, MeasureHeights sizes each
 * range, and LayOutText drops the lines that do not fit and places the rest from the top down.
 * Glyphs are measured at a whole pixel size and scaled back, so the steps after Measure work in
 * label units. CachedLayout keeps the last result on the label, together with the inputs it was
 * made from.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Font.h"

namespace {
// One character with its look, measured in label units.
struct Glyphed {
    char32_t codepoint;
    FontStyle style;
    int pixelSize;
    float scale;  // label units per pixel
    glm::vec4 color;
    float advance;
    // Tell whether the colour and the alpha came from the label, so that a stored glyph can follow
    // a later change of the label's colour.
    bool labelRgb, labelAlpha;
};

struct Line {
    size_t begin = 0, end = 0;  // characters [begin, end), trailing blanks excluded
    float width = 0;
    // With y up, ascent is never below 0 and descent never above it, since both start at 0 and
    // only move outwards.
    float ascent = 0, descent = 0, height = 0;
};

// Code points of UTF-8 text; a byte that starts no valid sequence stands for itself.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte such as 0x80 matches no case and gets 0, which is invalid.
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text fails here, so the loop below does not read
        // past it.
        bool valid = length > 0 && i + length <= text.size();
        char32_t cp = length == 1 ? byte : length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next >> 6) == 2;
            // For C3 A9 the first byte leaves 3, and (3 << 6) | 0x29 gives 0xE9.
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(valid ? cp : byte);
        // After an invalid byte only that byte is skipped, so decoding picks up again at the next
        // one.
        i += valid ? length : 1;
    }
    return out;
}

// Tags add to the label's own style and cannot take it away: an italic run in a bold label comes
// out as BoldAndItalic.
FontStyle StyleOf(FontStyle base, bool bold, bool italic) {
    const bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return b && i ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : i ? FontStyle::Italic : FontStyle::Normal;
}

std::vector<Glyphed> Measure(const Text& label, float pixelsPerUnit) {
    Font& font = Font::Instance();
    std::vector<Glyphed> out;
    for (const TextRun& run : ParseRichText(label.text())) {
        const float size = run.size.value_or(static_cast<float>(label.fontSize()));
        // Size 20 at 1.33 pixels per unit is 26.6, rounded to 27 pixels; the scale 20 / 27 then
        // brings measures back to the size asked for. The minimum of 1 keeps that division from
        // being by zero.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
        const float scale = size / static_cast<float>(pixelSize);
        const FontStyle style = StyleOf(label.fontStyle(), run.bold, run.italic);
        glm::vec4 color = run.color.value_or(label.color());
        // An explicit alpha replaces the one that came with the colour, whether from a tag or the
        // label.
        if (run.alpha) color.w = *run.alpha;
        // A colour tag brings its own alpha, so it unties both from the label; an alpha tag alone
        // unties only the alpha.
        const bool labelRgb = !run.color, labelAlpha = !run.color && !run.alpha;
        for (char32_t cp : DecodeUtf8(run.text)) {
            // A newline stays in the array for BreakLines to find, but has no width and is not
            // looked up in the font.
            const float advance = cp == '\n' ? 0 : font.Glyph(style, pixelSize, cp).advance * scale;
            out.push_back({cp, style, pixelSize, scale, color, advance, labelRgb, labelAlpha});
        }
    }
    return out;
}

// Breaks at "\n" always, and at the last space before a line would pass
// `maxWidth`; a word wider than the line keeps a line of its own.
std::vector<Line> BreakLines(const std::vector<Glyphed>& chars, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    size_t begin = 0;
    constexpr size_t kNone = SIZE_MAX;
    size_t lastSpace = kNone;
    float pen = 0;
    // Trailing blanks are left out of both range and width, so they do not shift centred or
    // right-aligned text.
    const auto push = [&](size_t end) {
        Line line{begin, end};
        while (line.end > line.begin && chars[line.end - 1].codepoint == ' ') --line.end;
        for (size_t i = line.begin; i < line.end; ++i) line.width += chars[i].advance;
        lines.push_back(line);
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].codepoint;
        if (cp == '\n') {
            push(i);
            begin = i + 1;
            lastSpace = kNone;
            pen = 0;
            continue;
        }
        if (cp == ' ') lastSpace = i;
        pen += chars[i].advance;
        // A blank may pass the edge without breaking the line. Take "aa bb" at 10 a character and
        // a width of 45: the second b brings the pen to 50, "aa" is pushed, and the new line
        // starts at the first b.
        if (wrap && pen > maxWidth && cp != ' ' && lastSpace != kNone) {
            push(lastSpace);
            begin = lastSpace + 1;
            // What is carried over holds no blank, because the break was at the latest one.
            lastSpace = kNone;
            pen = 0;
            // Measures again the characters already read into the new line, 20 for the "bb" above.
            for (size_t k = begin; k <= i; ++k) pen += chars[k].advance;
        }
    }
    // Runs for empty text too, so there is at least one line, and text ending in a newline gets an
    // empty last line.
    push(chars.size());
    return lines;
}

// Takes the extremes over the line's characters, so one large run raises the whole line. Ascent,
// descent and height are found separately and may come from different fonts.
void MeasureHeights(const std::vector<Glyphed>& chars, Line& line, const Text& label, float pixelsPerUnit) {
    Font& font = Font::Instance();
    const auto apply = [&](FontStyle style, int pixelSize, float scale) {
        const FontMetrics m = font.Metrics(style, pixelSize);
        line.ascent = std::max(line.ascent, m.ascender * scale);
        line.descent = std::min(line.descent, m.descender * scale);
        line.height = std::max(line.height, m.lineHeight * scale);
    };
    // An empty line is as high as the label's own font.
    const float size = static_cast<float>(label.fontSize());
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
    if (line.begin == line.end) apply(label.fontStyle(), pixelSize, size / static_cast<float>(pixelSize));
    for (size_t i = line.begin; i < line.end; ++i) apply(chars[i].style, chars[i].pixelSize, chars[i].scale);
}

// The anchor's number is read as row * 3 + column: 5 gives column 2, right, and in AlignTop row 1,
// middle. A line wider than the rectangle sticks out on both sides when centred, and on the left
// when right-aligned.
float AlignX(TextAnchor anchor, const Rect& rect, float width) {
    switch (static_cast<int>(anchor) % 3) {
        case 0: return rect.min.x;
        case 1: return (rect.min.x + rect.max.x - width) * 0.5f;
        default: return rect.max.x - width;
    }
}

// Gives the y of the block's top edge. In a rectangle from 0 to 100, a block 40 high starts at
// 100, 70 or 40 for top, middle and bottom.
float AlignTop(TextAnchor anchor, const Rect& rect, float height) {
    switch (static_cast<int>(anchor) / 3) {
        case 0: return rect.max.y;
        case 1: return (rect.min.y + rect.max.y + height) * 0.5f;
        default: return rect.min.y + height;
    }
}
}  // namespace

TextLayout LayOutText(const Text& label, const Rect& rect, float pixelsPerUnit) {
    TextLayout layout;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // The layout returned then has no lines at all.
    if (!(pixelsPerUnit > 0) || !Font::Instance().available()) return layout;
    const std::vector<Glyphed> chars = Measure(label, pixelsPerUnit);
    const bool wrap = label.horizontalOverflow() == HorizontalWrapMode::Wrap;
    std::vector<Line> lines = BreakLines(chars, wrap, rect.size().x);
    layout.lines = static_cast<int>(lines.size());

    // Lines after the first are spaced by lineSpacing; the block is the lines shown.
    float height = 0;
    size_t shown = 0;
    for (Line& line : lines) {
        MeasureHeights(chars, line, label, pixelsPerUnit);
        const float step = shown == 0 ? line.height : line.height * label.lineSpacing();
        // Stops at the first line that does not fit, even if it is the very first, and drops all
        // that follow, shorter ones included. The small slack lets text that fits exactly survive
        // rounding.
        if (label.verticalOverflow() == VerticalWrapMode::Truncate && height + step > rect.size().y + 1e-3f) break;
        height += step;
        ++shown;
    }
    layout.shownLines = static_cast<int>(shown);
    layout.size.y = height;

    Font& font = Font::Instance();
    float top = AlignTop(label.alignment(), rect, height);
    for (size_t l = 0; l < shown; ++l) {
        const Line& line = lines[l];
        // The extra spacing goes above the line. At height 20 and spacing 1.5 the top moves down
        // 10 here and 20 after the line, which matches the step of 30 counted into the block's
        // height.
        if (l > 0) top -= line.height * (label.lineSpacing() - 1);
        // The leading above the tallest ascent is split round the line.
        const float baseline = top - (line.height - line.ascent + line.descent) * 0.5f - line.ascent;
        float pen = AlignX(label.alignment(), rect, line.width);
        layout.size.x = std::max(layout.size.x, line.width);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyphed& c = chars[i];
            const GlyphInfo& glyph = font.Glyph(c.style, c.pixelSize, c.codepoint);
            // A glyph without a bitmap adds no rectangle but still moves the pen.
            if (glyph.region) {
                const glm::vec2 topLeft{pen + glyph.bearing.x * c.scale, baseline + glyph.bearing.y * c.scale};
                const glm::vec2 size = glm::vec2(glyph.region->size) * c.scale;
                layout.glyphs.push_back({{{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}},
                                         *glyph.region,
                                         c.color,
                                         c.labelRgb,
                                         c.labelAlpha});
            }
            pen += c.advance;
        }
        top -= line.height;
    }
    return layout;
}

namespace {
// Everything a layout depends on but the label's colour.
struct LayoutInputs {
    std::string text;
    int fontSize = 0;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Overflow;
    float lineSpacing = 0;
    Rect rect;
    float pixelsPerUnit = 0;
    uint64_t font = 0, atlas = 0;

    // The text is compared last, so a cheaper mismatch ends the test before the string is read.
    // The generations make a stored layout fail once the font or atlas has been reset, as its
    // regions may no longer hold the same glyphs.
    bool Matches(const Text& label, const Rect& r, float ppu) const {
        return fontSize == label.fontSize() && style == label.fontStyle() && alignment == label.alignment() &&
               horizontal == label.horizontalOverflow() && vertical == label.verticalOverflow() &&
               lineSpacing == label.lineSpacing() && rect.min == r.min && rect.max == r.max &&
               pixelsPerUnit == ppu && font == Font::generation() && atlas == TextureAtlas::generation() &&
               text == label.text();
    }
    // Has to store every member that Matches compares; one left out would keep its old value and
    // could make each call lay the text out afresh.
    void Take(const Text& label, const Rect& r, float ppu) {
        text = label.text();  // into the capacity it has
        fontSize = label.fontSize();
        style = label.fontStyle();
        alignment = label.alignment();
        horizontal = label.horizontalOverflow();
        vertical = label.verticalOverflow();
        lineSpacing = label.lineSpacing();
        rect = r;
        pixelsPerUnit = ppu;
        font = Font::generation();
        atlas = TextureAtlas::generation();
    }
};

struct CachedTextLayout final : Text::RenderCache {
    LayoutInputs inputs;
    TextLayout layout;
};
}  // namespace

// The reference points into the cache the label holds, and the next call with other inputs
// overwrites what it refers to. There is one entry per label, so alternating between two
// rectangles lays the text out each time.
const TextLayout& CachedLayout(const Text& label, const Rect& rect, float pixelsPerUnit) {
    // The cast gives null both when there is no cache and when it is of another type; either way a
    // new one is installed.
    auto* cache = dynamic_cast<CachedTextLayout*>(label.renderCache());
    if (!cache) {
        auto made = std::make_unique<CachedTextLayout>();
        cache = made.get();
        label.set_renderCache(std::move(made));
    } else if (cache->inputs.Matches(label, rect, pixelsPerUnit)) {
        return cache->layout;
    }
    cache->layout = LayOutText(label, rect, pixelsPerUnit);
    cache->inputs.Take(label, rect, pixelsPerUnit);
    return cache->layout;
}
