/*
 * Moves a node along a SplinePath: SetDistance turns a distance into a percent, SetPercent stores
 * it, and Place writes it to the node.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/services/Log.h"

bool SplineFollower::HasSpline() {
    if (spline) return true;
    if (!m_reportedNoSpline) {
        // Never cleared, so a follower warns once in its life, even if a spline is set and lost
        // again.
        m_reportedNoSpline = true;
        Log::Warning("SplineFollower on " + node()->Path() + ": no spline to follow");
    }
    return false;
}

void SplineFollower::SetPercent(float percent) {
    m_percent = std::clamp(percent, 0.0f, 1.0f);
    if (enabled() && HasSpline()) Place();
}

void SplineFollower::SetDistance(float distance) {
    // The conversion needs the path's length, so without a spline the distance is dropped and the
    // old percent stays.
    if (HasSpline()) SetPercent(spline->PercentAtDistance(distance));
}

void SplineFollower::Place() {
    Node* n = node();
    if (!faceDirection) {
        n->set_position(spline->EvaluatePosition(m_percent));
        return;
    }
    const SplineSample sample = spline->Evaluate(m_percent);
    n->set_position(sample.position);
    n->LookAt(sample.position + sample.direction);
}
