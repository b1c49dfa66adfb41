#pragma once
// Lays a label's text out in a rectangle: the rich-text runs in their faces,
// sizes and colours, broken into lines by the wrap mode, placed by the
// alignment, dropped by the vertical overflow. Positions are in the label's
// units (canvas units, y up); glyphs are rasterized at `pixelsPerUnit` so
// that they are sharp on screen.

#include <vector>

#include "platform/render/TextureAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

struct LaidGlyph {
    Rect rect;  // where the glyph's bitmap goes
    AtlasRegion region;
    glm::vec4 color;  // as the label's colour was when laid out, where no tag sets it
    bool labelRgb = true;    // the colour is the label's (no <color> tag)
    bool labelAlpha = true;  // the alpha is the label's (no <color> or <alpha> tag)
};

// The glyph's colour with the label's colour as it is now.
inline glm::vec4 GlyphColor(const LaidGlyph& glyph, const Text& label) {
    const glm::vec4& own = label.color();
    return {glyph.labelRgb ? glm::vec3(own) : glm::vec3(glyph.color), glyph.labelAlpha ? own.w : glyph.color.w};
}

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    int lines = 0;       // lines laid out, dropped ones included
    int shownLines = 0;  // lines that have their glyphs here
    glm::vec2 size{0};   // of the lines shown: the widest line, the total height
};

TextLayout LayOutText(const Text& label, const Rect& rect, float pixelsPerUnit);

// The same layout, kept with the label (Text::renderCache) and laid out again
// only when its text, font size, style, alignment, wrap modes, line spacing,
// rectangle or pixel size differ from the last time, or the font or the atlas
// was reset. The colours are those of the first layout: read them through
// GlyphColor, which takes the label's colour as it is now.
const TextLayout& CachedLayout(const Text& label, const Rect& rect, float pixelsPerUnit);
