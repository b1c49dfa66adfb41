#pragma once
// The layout of a UI element inside its parent's rectangle, as anchors, a
// pivot, a size delta and an anchored position (all in canvas units).
//
//   size           = (anchorMax - anchorMin) * parent size + sizeDelta
//   local position = lerp(anchor corners in the parent, pivot) + anchoredPosition
//
// The node's local position is the one placement: the rect transform writes
// it, and a move made through the node (a tween of the local position) is read
// back as a new anchored position. When a parent's rectangle changes (a canvas
// fitted to another screen, a new parent) the anchored position is kept and
// the node follows; this happens on every call here and, for every active
// element under a canvas, at the start of each frame.

#include <array>
#include <glm/glm.hpp>
#include <optional>

#include "platform/scene/Component.h"

struct Rect {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Whether `point` lies inside the convex quad `corners` (a rectangle as it
// reaches the screen), whichever way round a mirrored scale turned it; a quad
// of no area covers nothing.
bool QuadContains(const std::array<glm::vec2, 4>& corners, const glm::vec2& point);

// The rectangle of the node's parent, or an empty one at the origin when the
// parent is no UI element.
Rect ParentRectOf(const Node& node);

class RectTransform final : public Component {
public:
    glm::vec2 anchorMin() const { return m_anchorMin; }
    void set_anchorMin(const glm::vec2& value);
    glm::vec2 anchorMax() const { return m_anchorMax; }
    void set_anchorMax(const glm::vec2& value);
    glm::vec2 pivot() const { return m_pivot; }
    void set_pivot(const glm::vec2& value);
    glm::vec2 sizeDelta() const { return m_sizeDelta; }
    void set_sizeDelta(const glm::vec2& value);
    glm::vec2 anchoredPosition() const;
    void set_anchoredPosition(const glm::vec2& value);

    // The rectangle in the node's own space; its pivot sits at the origin.
    Rect rect() const;
    Rect RectInParent(const Rect& parentRect) const;

    // Corners in screen pixels (origin bottom left): bottom left, top left,
    // top right, bottom right. None when no canvas shows the element.
    std::optional<std::array<glm::vec2, 4>> GetScreenCorners() const;
    // The bounds of those corners.
    std::optional<Rect> screenRect() const;

    // Moves the node to keep its anchored position in its parent's current
    // rectangle; then the same for the elements below it (the active ones only
    // when asked).
    void ApplyLayout(bool activeOnly = false) const;

private:
    // The point of the parent's rectangle that the anchored position is relative to.
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    // Reads a move made through the node, then follows a changed parent rectangle.
    void Sync() const { SyncIn(ParentRectOf(*node())); }
    void SyncIn(const Rect& parentRect) const;
    void ApplyLayoutIn(const Rect& parentRect, bool activeOnly) const;
    void Place() const;
    // Re-places the element after a change of its own anchors, pivot or size.
    void Relayout();
    // Lays out the elements below `node`, whose own rectangle is `rect`.
    static void LayoutChildren(const Node& node, const Rect& rect, bool activeOnly);

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
    // Layout state: the anchored position, the reference point it was placed
    // against and the local position written then.
    mutable bool m_bound = false;
    mutable glm::vec2 m_anchored{0};
    mutable glm::vec2 m_reference{0};
    mutable glm::vec2 m_written{0};
};

// The node's local placement as a matrix, and the placement of `node` in the
// space of its ancestor `canvasNode`.
glm::mat4 LocalMatrix(const Node& node);
glm::mat4 CanvasFromNode(const Node& canvasNode, const Node& node);
