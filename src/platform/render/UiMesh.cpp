/*
 * Builds the triangles of images and text labels in screen space. AddImage settles the colour and
 * the atlas region, then either cuts the image into nine quads or takes a fan of unit-square
 * points from FilledShape and maps each to the rectangle, the region and the screen. Radial fills
 * get their angles from RadialSweep and their outline from RadialShape. AddText draws a quad for
 * each visible glyph of the cached layout. Atlas v runs down the page while the unit square's v
 * runs up, so RegionUv turns it over.
 */
#include "platform/render/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextLayout.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// Where a ray from `from` (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(const glm::vec2& from, float degrees) {
    const glm::vec2 d{std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)};
    // Longer than the diagonal of the square (about 1.41), so one of its sides always sets the
    // final length.
    float t = 2;
    for (int axis = 0; axis < 2; ++axis) {
        // At a right angle the cosine may come out as a tiny negative number instead of 0. From a
        // pivot on the left edge that would count as leaving at once, with t = 0, so such an axis
        // is skipped.
        if (std::abs(d[axis]) < 1e-6f) continue;
        const float bound = d[axis] > 0 ? 1.0f : 0.0f;
        t = std::min(t, std::max(0.0f, (bound - from[axis]) / d[axis]));
    }
    return from + d * t;
}

// The radial sweep of a fill method from an origin: the pivot, the start
// angle and the full sweep counter-clockwise (degrees).
struct Sweep {
    glm::vec2 pivot;
    float start, sweep;
};

// The origin indexes the tables and must be 0 to 3: bottom, left, top, right for edges; bottom
// left, top left, top right, bottom right for corners. The inward angle is the middle of the
// sweep, so the start lies half a sweep before it. Radial90 from corner 0 runs from 0 by 90
// counter-clockwise, or from 90 by -90 clockwise.
Sweep RadialSweep(FillMethod method, int origin, bool clockwise) {
    static const glm::vec2 kEdgeMid[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float kEdgeInward[] = {90, 0, -90, 180};
    static const glm::vec2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float kCornerInward[] = {45, -45, -135, 135};
    const float turn = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case FillMethod::Radial90: return {kCorner[origin], kCornerInward[origin] - turn * 45, turn * 90};
        case FillMethod::Radial180: return {kEdgeMid[origin], kEdgeInward[origin] - turn * 90, turn * 180};
        // The full turn starts from the centre towards the origin's edge: for the bottom, 90 + 180
        // = 270, straight down.
        default: return {{0.5f, 0.5f}, kEdgeInward[origin] + 180, turn * 360};
    }
}

// Walks the border of the square from the start angle to the reach. Radial90 from corner 0,
// counter-clockwise at 0.75, has reach 67.5: the start leaves at (1, 0), corner (1, 1) lies at 45
// and the end leaves at about (0.41, 1). With the pivot (0, 0) first, the fan has four points.
FillShape RadialShape(const Image& image) {
    const Sweep s = RadialSweep(image.fillMethod(), image.fillOrigin(), image.fillClockwise());
    const float reach = std::abs(s.sweep) * image.fillAmount();
    // The rim in the order the sweep meets it: where it starts, the corners it passes, where it ends.
    struct RimPoint {
        float progress;
        glm::vec2 point;
    };
    std::array<RimPoint, kMaxFillPoints - 1> rim;
    size_t count = 0;
    rim[count++] = {0.0f, ExitPoint(s.pivot, s.start)};
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
        const glm::vec2 d = corner - s.pivot;
        // The pivot may itself be a corner, which then has no direction to measure.
        if (glm::length(d) < 1e-6f) continue;
        float progress = std::atan2(d.y, d.x) * 180 / kPi - s.start;
        if (s.sweep < 0) progress = -progress;
        // fmod keeps the sign, so 360 is added and the result reduced again to land in [0, 360).
        // From the centre with start 270, corner (1, 0) lies at -45, and -45 - 270 = -315 becomes
        // 45.
        progress = std::fmod(std::fmod(progress, 360.0f) + 360.0f, 360.0f);
        if (progress > 1e-4f && progress < reach) {
            // Into its place among those before it, after any of the same progress.
            size_t at = count++;
            // Stops at slot 1, since slot 0 holds the start of the sweep.
            for (; at > 1 && rim[at - 1].progress > progress; --at) rim[at] = rim[at - 1];
            rim[at] = {progress, corner};
        }
    }
    rim[count++] = {reach, ExitPoint(s.pivot, s.start + (s.sweep < 0 ? -reach : reach))};
    FillShape shape;
    shape.push_back(s.pivot);
    for (size_t i = 0; i < count; ++i) shape.push_back(rim[i].point);
    return shape;
}

glm::vec2 RegionUv(const AtlasRegion& region, const glm::vec2& unit) {
    // Atlas rows run from the top; unit v runs from the bottom.
    return {region.uvMin.x + (region.uvMax.x - region.uvMin.x) * unit.x,
            region.uvMax.y + (region.uvMin.y - region.uvMax.y) * unit.y};
}

// The largest rectangle of the sprite's proportions inside `rect`, with the same centre: a 64 x 32
// sprite in a 100 x 100 rectangle becomes 100 x 50. A sprite without a size leaves the rectangle
// as it is.
Rect FitAspect(const Rect& rect, const glm::ivec2& spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0) return rect;
    const glm::vec2 size = rect.size();
    const float aspect = static_cast<float>(spriteSize.x) / static_cast<float>(spriteSize.y);
    glm::vec2 fitted =
        size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
    const glm::vec2 centre = rect.center();
    return {centre - fitted * 0.5f, centre + fitted * 0.5f};
}

// Expects atlas coordinates, where uvMin is the top left of the picture; the bottom corners
// therefore take uvMax.y.
void AddRectQuad(TriangleList& out, const Rect& r, const glm::vec2& uvMin, const glm::vec2& uvMax,
                 const ScreenAffine& toScreen, const glm::vec4& color, int page) {
    if (r.size().x <= 0 || r.size().y <= 0) return;
    const glm::vec2 bl = toScreen(r.min), tl = toScreen({r.min.x, r.max.y}), tr = toScreen(r.max),
                    br = toScreen({r.max.x, r.min.y});
    out.AddQuad({{bl, 0}, {tl, 0}, {tr, 0}, {br, 0}},
                {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}}, color, page);
}

void AddSliced(TriangleList& out, const Image& image, const AtlasRegion& region, const Rect& rect,
               const ScreenAffine& toScreen, const glm::vec4& color) {
    const glm::vec4 b = image.border();  // left, bottom, right, top
    const glm::vec2 size = rect.size();
    // Borders that do not fit together shrink in proportion: 20 and 20 in a width of 30 give a
    // factor of 0.75, so 15 each and no width for the middle column. The texture cuts below stay
    // at the full border, so the corners are squeezed rather than cropped.
    const float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    const float xs[] = {rect.min.x, rect.min.x + b.x * kx, rect.max.x - b.z * kx, rect.max.x};
    const float ys[] = {rect.min.y, rect.min.y + b.y * ky, rect.max.y - b.w * ky, rect.max.y};
    const glm::vec2 pixels = glm::max(glm::vec2(region.size), glm::vec2(1));
    const float us[] = {0, b.x / pixels.x, 1 - b.z / pixels.x, 1};
    const float vs[] = {0, b.y / pixels.y, 1 - b.w / pixels.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Takes the upper v of the cell for uv0 and the lower for uv1, as AddRectQuad wants
            // its top left first.
            const glm::vec2 uv0 = RegionUv(region, {us[col], vs[row + 1]});
            const glm::vec2 uv1 = RegionUv(region, {us[col + 1], vs[row]});
            AddRectQuad(out, {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}}, uv0, uv1, toScreen, color, region.page);
        }
    }
}
}  // namespace

namespace {
FillShape Quad(glm::vec2 min, glm::vec2 max) {
    return {{{{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}}}, 4};
}
}  // namespace

FillShape FilledShape(const Image& image) {
    const float a = image.fillAmount();
    if (image.type() != ImageType::Filled || a >= 1) return Quad({0, 0}, {1, 1});
    // An empty shape: nothing of the image is shown.
    if (a <= 0) return {};
    // Odd origins fill from the right or the top. With an amount of 0.3, a horizontal fill covers
    // 0 to 0.3 from the near side and 0.7 to 1 from the far one.
    const bool fromFar = image.fillOrigin() % 2 == 1;
    switch (image.fillMethod()) {
        case FillMethod::Horizontal: {
            const float x0 = fromFar ? 1 - a : 0, x1 = fromFar ? 1 : a;
            return Quad({x0, 0}, {x1, 1});
        }
        case FillMethod::Vertical: {
            const float y0 = fromFar ? 1 - a : 0, y1 = fromFar ? 1 : a;
            return Quad({0, y0}, {1, y1});
        }
        default: return RadialShape(image);
    }
}

void AddImage(TriangleList& out, const Image& image, const Rect& rect, const ScreenAffine& toScreen,
              const glm::vec4& tint, const std::optional<glm::vec4>& color) {
    const glm::vec4 shown = color.value_or(image.color()) * tint;
    // Leaving before the atlas is asked means that an invisible image does not load its sprite.
    if (shown.w <= 0 || rect.size().x <= 0 || rect.size().y <= 0) return;
    TextureAtlas& atlas = TextureAtlas::Instance();
    const AtlasRegion& region = image.sprite().empty() ? atlas.White() : atlas.Sprite(image.sprite());
    // A sliced image fills the whole rectangle; the aspect and the fill amount below do not apply
    // to it.
    if (image.type() == ImageType::Sliced) {
        AddSliced(out, image, region, rect, toScreen, shown);
        return;
    }
    const Rect r = image.preserveAspect() ? FitAspect(rect, region.size) : rect;
    const FillShape shape = FilledShape(image);
    std::array<Vertex, kMaxFillPoints> fan;
    for (size_t i = 0; i < shape.size(); ++i)
        fan[i] = {{toScreen(r.min + shape[i] * r.size()), 0}, RegionUv(region, shape[i]), shown};
    out.AddFan({fan.data(), shape.size()}, region.page);
}

void AddText(TriangleList& out, const Text& label, const Rect& rect, const ScreenAffine& toScreen, float pixelsPerUnit,
             const glm::vec4& tint, const std::optional<glm::vec4>& color) {
    if (label.text().empty() || tint.w <= 0) return;
    const TextLayout& layout = CachedLayout(label, rect, pixelsPerUnit);
    for (const LaidGlyph& glyph : layout.glyphs) {
        // A given colour replaces that of each glyph, while the tint multiplies either. Glyphs are
        // tested one by one because their own colours may differ in alpha.
        const glm::vec4 shown = (color ? *color : GlyphColor(glyph, label)) * tint;
        if (shown.w <= 0) continue;
        AddRectQuad(out, glyph.rect, glyph.region.uvMin, glyph.region.uvMax, toScreen, shown, glyph.region.page);
    }
}
