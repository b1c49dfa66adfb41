#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"

namespace {
// Short enough steps that a move cannot pass through a collider as thick as the body.
constexpr int kMaxSteps = 64;
// A corner touches more than one solid; a few passes settle it.
constexpr int kSettlePasses = 4;
}  // namespace

Shape CharacterController::WorldShape() const {
    const glm::vec3 scale = glm::abs(node()->lossyScale());
    const float r = std::abs(radius) * std::max(scale.x, scale.z);
    const float halfCore = std::max(0.0f, std::abs(height) * scale.y * 0.5f - r);
    const glm::vec3 mid = node()->TransformPoint(center);
    return Shape::Capsule(mid - glm::vec3(0, halfCore, 0), mid + glm::vec3(0, halfCore, 0), r);
}

void CharacterController::Move(const glm::vec3& motion) {
    if (!InWorld()) {
        Log::Warning("CharacterController.Move: " + node()->Path() + " is switched off");
        return;
    }
    m_solids.clear();
    for (Collider* c : Physics::colliders())
        if (c != this && c->node() != node() && !c->isTrigger && c->InWorld()) m_solids.push_back(c->WorldShape());

    const Shape body = WorldShape();
    const float length = glm::length(motion);
    const int steps =
        std::clamp(static_cast<int>(std::ceil(length / std::max(body.radius * 0.5f, 1e-3f))), 1, kMaxSteps);
    const glm::vec3 step = motion / static_cast<float>(steps);
    glm::vec3 moved(0);
    for (int s = 0; s < steps; ++s) {
        moved += step;
        for (int pass = 0; pass < kSettlePasses; ++pass) {
            bool pushed = false;
            for (const Shape& solid : m_solids) {
                // Push the body out of the solid along the nearest surface: what
                // is left of the step runs along that surface.
                const glm::vec3 p = NearestPointOnSegment(solid, body.a + moved, body.b + moved);
                const float gap = SignedDistance(solid, p);
                if (gap >= body.radius) continue;
                moved += SurfaceNormal(solid, p) * (body.radius - gap);
                pushed = true;
            }
            if (!pushed) break;
        }
    }
    node()->set_position(node()->position() + moved);
}
