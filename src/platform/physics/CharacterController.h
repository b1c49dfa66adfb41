#pragma once
// A walking body: an upright capsule that Move() slides along the solid
// (non-trigger) colliders in its way. It is itself a solid collider, so trigger
// zones hear it enter and leave. Switched off (enabled = false) it neither
// blocks nor is blocked: teleports and scripted glides place its node directly.

#include <vector>

#include "platform/physics/Collider.h"

class CharacterController : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included

    // Moves the node by `motion`, stopped by solids and sliding along them.
    void Move(const glm::vec3& motion);

    // Upright whatever the node's rotation; the widest horizontal scale scales the radius.
    Shape WorldShape() const override;

protected:
    glm::vec3 Dimensions() const override { return {radius, height, 0}; }

private:
    std::vector<Shape> m_solids;  // reused by every Move
};
