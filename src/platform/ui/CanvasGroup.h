#pragma once
// Alpha, interaction and hit-testing for a whole subtree. Groups multiply
// their alphas down the hierarchy; any group above an element that is not
// interactable, or does not block raycasts, makes the element so too. A
// disabled group has no effect.

#include "platform/scene/Component.h"

class CanvasGroup final : public Component {
public:
    float alpha() const { return m_alpha; }
    void set_alpha(float alpha);  // clamped to [0, 1]
    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable) { m_interactable = interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void set_blocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

    // What the groups on `node` and above it give it.
    static float AlphaFor(const Node* node);
    static bool InteractableFor(const Node* node);
    static bool BlocksRaycastsFor(const Node* node);

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};
