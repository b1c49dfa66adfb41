#pragma once
// A drop shadow or an outline under the label or image on the same node, so
// that light text stays readable over a busy scene. The shadow is one copy
// shifted by the effect distance (canvas units, +y up) in the effect colour;
// an outline is four copies shifted by it diagonally.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

class Shadow : public Component {
public:
    const glm::vec4& effectColor() const { return m_effectColor; }
    void set_effectColor(const glm::vec4& color) { m_effectColor = color; }
    const glm::vec2& effectDistance() const { return m_effectDistance; }
    void set_effectDistance(const glm::vec2& distance) { m_effectDistance = distance; }

private:
    glm::vec4 m_effectColor{0, 0, 0, 0.5f};
    glm::vec2 m_effectDistance{1, -1};
};

class Outline : public Shadow {};
