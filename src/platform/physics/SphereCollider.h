#pragma once
// A sphere around `center`; the node's largest scale axis scales the radius.

#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Shape WorldShape() const override;

protected:
    glm::vec3 Dimensions() const override { return glm::vec3(radius); }
};
