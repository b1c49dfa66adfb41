#include "platform/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"

Collider::Collider() { Physics::Add(this); }

Collider::~Collider() { Physics::Remove(this); }

void Collider::OnDestroy() { Physics::Forget(this); }

const Shape& Collider::PlacedShape() const {
    const std::uint64_t version = node()->worldVersion();
    const glm::vec3 dimensions = Dimensions();
    // Versions start at 1, so the first call always makes the shape.
    if (version != m_placedWorldVersion || center != m_placedCenter || dimensions != m_placedDimensions) {
        m_placed = WorldShape();
        m_placedWorldVersion = version;
        m_placedCenter = center;
        m_placedDimensions = dimensions;
    }
    return m_placed;
}

Shape SphereCollider::WorldShape() const {
    const glm::vec3 scale = glm::abs(node()->lossyScale());
    return Shape::Sphere(node()->TransformPoint(center),
                         std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z)));
}

Shape BoxCollider::WorldShape() const {
    // A parent's non-uniform scale under a rotation would shear the box; like
    // other engines we keep it a box, scaled along its own axes.
    const glm::vec3 half = glm::abs(size * node()->lossyScale()) * 0.5f;
    return Shape::Box(node()->TransformPoint(center), glm::mat3_cast(node()->rotation()), half);
}
