/*
 * Places UI elements in their parent's rectangle and finds where they land on the screen. The
 * setters and the anchoredPosition getter sync first, which reads a move made through the node and
 * then follows a changed parent rectangle; a setter stores its value only after that and places
 * the node again. The layout state is mutable, so const calls can move the node too. A layout pass
 * runs downward, handing each element its parent's rectangle, while screen corners are found by
 * walking up to the root canvas.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

Rect ParentRectOf(const Node& node) {
    const Node* parent = node.parent();
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return parentRect ? parentRect->rect() : Rect{};
}

glm::mat4 LocalMatrix(const Node& node) {
    return glm::translate(glm::mat4(1), node.localPosition()) * glm::mat4_cast(node.localRotation()) *
           glm::scale(glm::mat4(1), node.localScale());
}

// Each parent's matrix goes on the left, so a point passes through the node's own placement first.
// The placement of canvasNode itself is left out.
glm::mat4 CanvasFromNode(const Node& canvasNode, const Node& node) {
    glm::mat4 m(1);
    for (const Node* n = &node; n && n != &canvasNode; n = n->parent()) m = LocalMatrix(*n) * m;
    return m;
}

// Uses the parent's size, not its position. With x anchors 0 and 1, a parent 800 wide, a size
// delta of -20 and a pivot of 0.5, the width is 780 and x runs from -390 to 390.
Rect RectTransform::RectInParent(const Rect& parentRect) const {
    const glm::vec2 size = (m_anchorMax - m_anchorMin) * parentRect.size() + m_sizeDelta;
    const glm::vec2 min = -m_pivot * size;
    return {min, min + size};
}

Rect RectTransform::rect() const { return RectInParent(ParentRectOf(*node())); }

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const glm::vec2 lower = parent.min + m_anchorMin * parent.size();
    const glm::vec2 upper = parent.min + m_anchorMax * parent.size();
    return lower + (upper - lower) * m_pivot;
}

void RectTransform::SyncIn(const Rect& parentRect) const {
    const glm::vec2 local(node()->localPosition());
    const glm::vec2 reference = AnchorReference(parentRect);
    if (!m_bound) {
        m_bound = true;
        m_reference = reference;
        m_anchored = local - reference;
        m_written = local;
        return;
    }
    // The move is measured from the old reference, the one the node was placed against, so this
    // must come before the reference changes. With reference 0, a node moved from 10 to 25 and a
    // new reference of 100, the anchored position becomes 25 and the node goes to 125.
    if (local != m_written) {
        m_anchored = local - m_reference;
        m_written = local;
    }
    if (reference != m_reference) {
        m_reference = reference;
        Place();
    }
}

void RectTransform::Place() const {
    const glm::vec2 local = m_reference + m_anchored;
    node()->set_localPosition({local, node()->localPosition().z});
    // Remembered so that the next sync does not take this write for a move made through the node.
    m_written = local;
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return m_anchored;
}

void RectTransform::set_anchoredPosition(const glm::vec2& value) {
    Sync();
    m_anchored = value;
    Place();
}

// Overwrites the reference without reading the node, so callers must sync beforehand or a pending
// move is lost. The elements below follow, since their parent rectangle may have changed.
void RectTransform::Relayout() {
    m_reference = AnchorReference(ParentRectOf(*node()));
    Place();
    ApplyLayout();
}

void RectTransform::set_anchorMin(const glm::vec2& value) {
    Sync();
    m_anchorMin = value;
    Relayout();
}

void RectTransform::set_anchorMax(const glm::vec2& value) {
    Sync();
    m_anchorMax = value;
    Relayout();
}

void RectTransform::set_pivot(const glm::vec2& value) {
    Sync();
    m_pivot = value;
    Relayout();
}

void RectTransform::set_sizeDelta(const glm::vec2& value) {
    Sync();
    m_sizeDelta = value;
    Relayout();
}

void RectTransform::LayoutChildren(const Node& node, const Rect& rect, bool activeOnly) {
    for (int i = 0; i < node.childCount(); ++i) {
        const Node* child = node.GetChild(i);
        if (activeOnly && !child->activeSelf()) continue;
        if (const RectTransform* rt = child->GetComponent<RectTransform>())
            rt->ApplyLayoutIn(rect, activeOnly);
        else
            LayoutChildren(*child, Rect{}, activeOnly);
    }
}

void RectTransform::ApplyLayoutIn(const Rect& parentRect, bool activeOnly) const {
    SyncIn(parentRect);
    LayoutChildren(*node(), RectInParent(parentRect), activeOnly);
}

void RectTransform::ApplyLayout(bool activeOnly) const { ApplyLayoutIn(ParentRectOf(*node()), activeOnly); }

std::optional<std::array<glm::vec2, 4>> RectTransform::GetScreenCorners() const {
    const Canvas* canvas = Canvas::RootCanvasOf(node());
    if (!canvas) return std::nullopt;
    // Any element on the way may still follow an older rectangle.
    for (const Node* n = node(); n && n != canvas->node(); n = n->parent())
        if (const RectTransform* rt = n->GetComponent<RectTransform>()) rt->Sync();
    // Taken after the syncs, because the matrix reads local positions they may have moved.
    const Rect r = rect();
    const glm::mat4 m = CanvasFromNode(*canvas->node(), *node());
    const glm::vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const auto screen = canvas->CanvasToScreen(glm::vec3(m * glm::vec4(local[i], 0, 1)));
        if (!screen) return std::nullopt;
        corners[static_cast<size_t>(i)] = *screen;
    }
    return corners;
}

std::optional<Rect> RectTransform::screenRect() const {
    const auto corners = GetScreenCorners();
    if (!corners) return std::nullopt;
    // Starts from a corner, not from zero, so the origin is not drawn into the bounds.
    Rect bounds{(*corners)[0], (*corners)[0]};
    for (const glm::vec2& c : *corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

bool QuadContains(const std::array<glm::vec2, 4>& corners, const glm::vec2& point) {
    bool anyPositive = false, anyNegative = false;
    float area = 0;
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
        // The sign tells which side of the edge the point is on; mixed signs mean outside, and
        // zero, on the edge, counts as inside. For corners (0,0), (0,10), (10,10), (10,0), the
        // point (5,5) gives -50 four times, while (15,5) gives -150 and 50 among others.
        const float side = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        anyPositive |= side > 0;
        anyNegative |= side < 0;
        area += a.x * b.y - b.x * a.y;
    }
    return area != 0 && !(anyPositive && anyNegative);
}
