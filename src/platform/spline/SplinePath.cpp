/*
 * Answers queries by percent or distance from a world-space curve that is built only when needed.
 * The setters just mark it stale; Curve() rebuilds it if it is marked or the node's world version
 * has changed, and the queries go through Curve() first. They are const yet write to the cache.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"

namespace {
float ClampPercent(float percent) { return std::clamp(percent, 0.0f, 1.0f); }
}  // namespace

void SplinePath::set_points(std::vector<glm::vec3> localPoints) {
    m_points = std::move(localPoints);
    m_curveStale = true;
}

void SplinePath::set_closed(bool closed) {
    m_closed = closed;
    m_curveStale = true;
}

const CatmullRomCurve& SplinePath::Curve() const {
    const std::uint64_t worldVersion = node()->worldVersion();
    if (m_curveStale || worldVersion != m_curveWorldVersion) {
        const glm::mat4& matrix = node()->localToWorld();
        std::vector<glm::vec3> world;
        world.reserve(m_points.size());
        for (const glm::vec3& p : m_points) world.push_back(glm::vec3(matrix * glm::vec4(p, 1)));
        // Column 3 of the matrix is the node's world position, so a path without points becomes a
        // one-point curve there.
        if (world.empty()) world.push_back(glm::vec3(matrix[3]));
        m_curve = CatmullRomCurve(std::move(world), m_closed, kSamplesPerSegment);
        m_curveWorldVersion = worldVersion;
        m_curveStale = false;
        // NaN equals nothing, itself included, so the next EvaluatePosition has to compute afresh.
        m_lastPercent = NAN;
    }
    return m_curve;
}

float SplinePath::Length(float fromPercent, float toPercent) const {
    // On a curve 40 long, 0.75 to 0.25 gives 0.5 * 40 = 20.
    return std::abs(ClampPercent(toPercent) - ClampPercent(fromPercent)) * Curve().length();
}

SplineSample SplinePath::Evaluate(float percent) const {
    const CatmullRomCurve& curve = Curve();
    return curve.AtDistance(ClampPercent(percent) * curve.length());
}

glm::vec3 SplinePath::EvaluatePosition(float percent) const {
    const CatmullRomCurve& curve = Curve();
    // Valid only after Curve() has run, since a rebuild is what discards the remembered position.
    if (percent == m_lastPercent) return m_lastPosition;
    m_lastPosition = curve.PositionAtDistance(ClampPercent(percent) * curve.length());
    m_lastPercent = percent;
    return m_lastPosition;
}

float SplinePath::PercentAtDistance(float distance) const {
    const float length = Curve().length();
    return length > 0 ? ClampPercent(distance / length) : 0.0f;
}
