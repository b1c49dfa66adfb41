#pragma once
// Turns images and labels into triangles in screen pixels. An element's
// own plane (canvas units, its rectangle round its pivot) reaches the screen
// through an affine map, which carries every move, scale and turn of the
// nodes above it and of the canvas.

#include <array>
#include <optional>

#include "platform/render/RenderFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

struct ScreenAffine {
    glm::vec2 origin{0};
    glm::vec2 x{1, 0};  // screen pixels per unit along the element's x
    glm::vec2 y{0, 1};
    glm::vec2 operator()(const glm::vec2& p) const { return origin + x * p.x + y * p.y; }
    ScreenAffine Shifted(const glm::vec2& by) const { return {(*this)(by), x, y}; }
};

// The part of the unit square a filled image shows, as a fan round its first
// point (u, v from the bottom left); the whole square when it is not filled.
// It has at most kMaxFillPoints points: the pivot, where the sweep starts, the
// four corners and where it ends.
constexpr size_t kMaxFillPoints = 7;
struct FillShape {
    std::array<glm::vec2, kMaxFillPoints> points{};
    size_t count = 0;

    const glm::vec2* begin() const { return points.data(); }
    const glm::vec2* end() const { return points.data() + count; }
    const glm::vec2* data() const { return points.data(); }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const glm::vec2& operator[](size_t i) const { return points[i]; }
    void push_back(const glm::vec2& p) { points[count++] = p; }
};
FillShape FilledShape(const Image& image);

// `tint` multiplies the image's colour (group alpha); `color` replaces it (a shadow).
void AddImage(TriangleList& out, const Image& image, const Rect& rect, const ScreenAffine& toScreen,
              const glm::vec4& tint, const std::optional<glm::vec4>& color = std::nullopt);
// Glyphs are rasterized at `pixelsPerUnit`; `tint` and `color` as for images.
void AddText(TriangleList& out, const Text& label, const Rect& rect, const ScreenAffine& toScreen, float pixelsPerUnit,
             const glm::vec4& tint, const std::optional<glm::vec4>& color = std::nullopt);
