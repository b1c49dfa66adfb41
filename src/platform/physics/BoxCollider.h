#pragma once
// A box of `size` around `center`, turned and scaled with its node.

#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    glm::vec3 size{1};

    Shape WorldShape() const override;

protected:
    glm::vec3 Dimensions() const override { return size; }
};
