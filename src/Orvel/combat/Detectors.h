#pragma once
// What a bullet touches this frame. A detector looks from its node for the
// colliders on its layers; the bullet decides what a touch does.
//
//   LineDetector    a segment of `len` along the aim
//   CircleDetector  a sphere of `radius` round the node
//
// The layer list is the bullet's own, read on every check, so a change the
// bullet makes to it holds for the detector at once.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/Object.h"

class Collider;
class Node;

namespace Orvel {

class IRayDetector {
public:
    virtual ~IRayDetector() = default;
    virtual std::vector<Collider*> CheckRay() = 0;
};

class GenericRayDetector : public IRayDetector {
public:
    Ref<Node> target;
    const std::vector<int>& layerMask;  // layer numbers

    // Finds nothing; the concrete detectors look.
    std::vector<Collider*> CheckRay() override { return {}; }

protected:
    GenericRayDetector(Node* target_, const std::vector<int>& layerMask_) : target(target_), layerMask(layerMask_) {}
};

class LineDetector : public GenericRayDetector {
public:
    float len = 0;
    glm::vec3 endPosition{0};
    glm::vec3 direction{0};  // unit length once aimed
    // How far behind the node, against the aim, the segment starts.
    float startOffset = 0;

    LineDetector(Node* target, float len, const glm::vec3& endPosition, const std::vector<int>& layerMask);
    LineDetector(Node* target, float len, float startOffset, const glm::vec3& endPosition,
                 const std::vector<int>& layerMask);

    // Aims from the segment's start as the previous aim placed it; `endPosition` is not changed.
    void SetTargetPosition(const glm::vec3& end);
    void SetLen(float value) { len = value; }
    // Every collider along the segment, nearest first.
    std::vector<Collider*> CheckRay() override;
};

class CircleDetector : public GenericRayDetector {
public:
    float radius = 0;

    CircleDetector(Node* target, float radius, const std::vector<int>& layerMask);
    void SetRadius(float value) { radius = value; }
    // Every collider overlapping the sphere.
    std::vector<Collider*> CheckRay() override;
};

// A box-shaped area for kits that need one; it finds nothing of itself.
class RectDetector : public GenericRayDetector {
public:
    float length = 0;
    float width = 0;

protected:
    using GenericRayDetector::GenericRayDetector;
};

}  // namespace Orvel
