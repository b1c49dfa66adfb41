/*
 * Turns a node's current position and a list of layers into physics queries made through EMath.
 * The line detector keeps the direction worked out at its last aiming, so between aimings only the
 * start of its segment follows the node.
 */
#include "Orvel/combat/Detectors.h"

#include <glm/geometric.hpp>

#include "Orvel/util/EMath.h"
#include "platform/scene/Node.h"

namespace Orvel {

LineDetector::LineDetector(Node* target_, float len_, const glm::vec3& endPosition_, const std::vector<int>& layerMask_)
    : LineDetector(target_, len_, 0, endPosition_, layerMask_) {}

LineDetector::LineDetector(Node* target_, float len_, float startOffset_, const glm::vec3& endPosition_,
                           const std::vector<int>& layerMask_)
    : GenericRayDetector(target_, layerMask_), len(len_), endPosition(endPosition_), startOffset(startOffset_) {
    // The direction is still zero here, so this first aim is taken from the node itself, whatever
    // startOffset is.
    SetTargetPosition(endPosition_);
}

void LineDetector::SetTargetPosition(const glm::vec3& end) {
    const glm::vec3 aim = end - (target->position() - direction * startOffset);
    // An aim at the start itself has no direction: the segment then finds nothing.
    direction = glm::length(aim) > 0 ? glm::normalize(aim) : glm::vec3(0);
}

std::vector<Collider*> LineDetector::CheckRay() {
    // The offset moves the start back without lengthening the segment: with startOffset 1 and len
    // 5 it reaches 4 units ahead of the node.
    return EMath::RayCastLineAll(target->position() - startOffset * direction, direction, len, layerMask);
}

CircleDetector::CircleDetector(Node* target_, float radius_, const std::vector<int>& layerMask_)
    : GenericRayDetector(target_, layerMask_), radius(radius_) {}

std::vector<Collider*> CircleDetector::CheckRay() {
    return EMath::RayCastSphere(target->position(), radius, layerMask);
}

}  // namespace Orvel
