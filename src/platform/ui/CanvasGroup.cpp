/*
 * Works out what the canvas groups on a node and its ancestors give it: alphas multiply on the way
 * to the root, while the two flags hold only if no enabled group there denies them.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

// NaN is caught first because std::clamp would pass it through, and it would then spread through
// the product in AlphaFor.
void CanvasGroup::set_alpha(float alpha) { m_alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

namespace {
template <class F>
bool AllGroups(const Node* node, F allows) {
    for (const Node* n = node; n; n = n->parent())
        for (const CanvasGroup* g : n->GetComponents<CanvasGroup>())
            if (g->enabled() && !allows(*g)) return false;
    return true;
}
}  // namespace

float CanvasGroup::AlphaFor(const Node* node) {
    float alpha = 1;
    for (const Node* n = node; n; n = n->parent())
        for (const CanvasGroup* g : n->GetComponents<CanvasGroup>())
            if (g->enabled()) alpha *= g->alpha();
    return alpha;
}

bool CanvasGroup::InteractableFor(const Node* node) {
    return AllGroups(node, [](const CanvasGroup& g) { return g.interactable(); });
}

bool CanvasGroup::BlocksRaycastsFor(const Node* node) {
    return AllGroups(node, [](const CanvasGroup& g) { return g.blocksRaycasts(); });
}
