/*
 * Sizes screen-space root canvases to the screen, maps canvas points to screen points and lists
 * root canvases front to back. Enabling and disabling a canvas keeps the shared list that the
 * ordering reads. World-space points go through one shared projection function, which has to be
 * set from outside before they can be mapped.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/services/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr EnumMember<CanvasRenderMode> kCanvasRenderModeNames[] = {
    {CanvasRenderMode::ScreenSpace, "ScreenSpace"},
    {CanvasRenderMode::WorldSpace, "WorldSpace"},
};

std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

Canvas::WorldToScreen& Projection() {
    static Canvas::WorldToScreen projection;
    return projection;
}

// Sibling indices from the scene root down: compares as hierarchy order.
std::vector<int> HierarchyKey(const Node* node) {
    // Indices are collected from the node upwards and then reversed, so keys compare from the root
    // down. A parent with key {0} sorts before its child {0, 2}.
    std::vector<int> key;
    for (const Node* n = node; n; n = n->parent()) key.push_back(n->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

EnumNames<CanvasRenderMode> EnumNamesOf(CanvasRenderMode) { return kCanvasRenderModeNames; }

void Canvas::set_renderMode(CanvasRenderMode mode) {
    m_renderMode = mode;
    UpdateLayout();
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = node()->GetComponent<CanvasScaler>();
    // The scaler counts only while enabled and in screen space; otherwise one canvas unit stays
    // one unit.
    return scaler && scaler->enabled() && m_renderMode == CanvasRenderMode::ScreenSpace ? scaler->scaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent, and a disabled canvas above doesn't stop this one from
    // being a root.
    for (const Node* n = node()->parent(); n; n = n->parent())
        if (const Canvas* c = n->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() { return node()->GetOrAddComponent<RectTransform>(); }

std::optional<glm::vec2> Canvas::CanvasToScreen(const glm::vec3& canvasPoint) const {
    if (m_renderMode == CanvasRenderMode::ScreenSpace) {
        const glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
        // Canvas points are measured from the screen centre: at 1920 by 1080 with scale 2, (100,
        // -50) lands on (1160, 440).
        return centre + glm::vec2(canvasPoint) * scaleFactor();
    }
    // Without a projection a world-space point has no screen position, so callers must handle an
    // empty result.
    if (!Projection()) return std::nullopt;
    return Projection()(node()->TransformPoint(canvasPoint));
}

void Canvas::UpdateLayout() {
    RectTransform* rect = rectTransform();
    if (m_renderMode == CanvasRenderMode::ScreenSpace && isRootCanvas()) {
        // Dividing by the scale gives the size in canvas units: 1920 by 1080 at scale 1.5 makes
        // 1280 by 720.
        const glm::vec2 size = glm::vec2(Screen::width(), Screen::height()) / scaleFactor();
        if (rect->sizeDelta() != size || rect->anchorMin() != glm::vec2(0) || rect->anchorMax() != glm::vec2(0) ||
            rect->pivot() != glm::vec2(0.5f)) {
            rect->set_anchorMin(glm::vec2(0));
            rect->set_anchorMax(glm::vec2(0));
            rect->set_pivot(glm::vec2(0.5f));
            rect->set_sizeDelta(size);
        }
    }
    // Runs for nested and world-space canvases too, whose own rect settings are left as they are.
    rect->ApplyLayout(true);
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() { std::erase(Enabled(), Ref<Canvas>(this)); }

std::vector<Canvas*> Canvas::RootCanvasesFrontToBack() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : Enabled())
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            entries.push_back({c, HierarchyKey(c->node())});
    // A higher sorting order comes first. On a tie the greater key wins, so {0, 2} comes before
    // {0, 1}, and a child before its parent.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() > b.canvas->sortingOrder();
        return a.key > b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

Canvas* Canvas::RootCanvasOf(const Node* node) {
    Canvas* root = nullptr;
    // The walk includes the node itself and goes on to the top, overwriting root on the way, so
    // the highest enabled canvas is returned, or null if there is none.
    for (const Node* n = node; n; n = n->parent())
        if (Canvas* c = n->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

// Replaces the projection for all canvases; an empty function makes world-space points unmappable
// again.
void Canvas::SetWorldToScreen(WorldToScreen projection) { Projection() = std::move(projection); }

