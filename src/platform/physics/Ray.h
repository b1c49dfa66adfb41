#pragma once
// A half-line from `origin` along the unit vector `direction`; made by the
// camera from a screen point and consumed by the physics ray casts.

#include <glm/glm.hpp>

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};
