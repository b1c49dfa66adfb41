#pragma once
// A visible UI element with a colour; the kind of element the pointer hits.
// It lays itself out through the RectTransform on its node (added when the
// node has none) and is hit where that rectangle covers the pointer, when it
// is a raycast target, enabled and active, and no CanvasGroup above stops
// raycasts.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class RectTransform;

class Graphic : public Component {
public:
    // Straight RGBA in [0, 1].
    const glm::vec4& color() const { return m_color; }
    void set_color(const glm::vec4& color) { m_color = color; }
    bool raycastTarget() const { return m_raycastTarget; }
    void set_raycastTarget(bool target) { m_raycastTarget = target; }

    RectTransform* rectTransform();

protected:
    void Awake() override;

private:
    glm::vec4 m_color{1, 1, 1, 1};
    bool m_raycastTarget = true;
};
