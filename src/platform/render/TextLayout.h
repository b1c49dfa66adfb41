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
    glm::vec4 color;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    int lines = 0;       // lines laid out, dropped ones included
    int shownLines = 0;  // lines that have their glyphs here
    glm::vec2 size{0};   // of the lines shown: the widest line, the total height
};

TextLayout LayOutText(const Text& label, const Rect& rect, float pixelsPerUnit);
