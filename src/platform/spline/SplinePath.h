#pragma once
// A path laid in the scene: control points in the node's local space, joined
// by a smooth curve that passes through each of them (a Catmull-Rom curve,
// see CatmullRomCurve.h), open or closed.
//
// A percent is a fraction of the length travelled along the curve in world
// space: percent 0.5 is half way along, whatever the spacing of the points.
// Percents are clamped to [0, 1]; on a closed path 1 is back at the start.
// The length table is rebuilt when the points change or the node (or a
// parent) moves, turns or scales.
//
// In a template:
//   { "type": "SplinePath", "closed": true, "points": [[-8,0,-6], [8,0,-6], [10,0,6]] }
// A path of fewer than two points has length 0 and stands at its one point
// (or at its node).

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/spline/CatmullRomCurve.h"

using SplineSample = CurveSample;

class SplinePath : public Component {
public:
    // Each segment between two points is measured in this many steps.
    static constexpr int kSamplesPerSegment = 24;

    const std::vector<glm::vec3>& points() const { return m_points; }
    void set_points(std::vector<glm::vec3> localPoints);
    bool closed() const { return m_closed; }
    void set_closed(bool closed);

    // World length of the stretch between two percents (in either order).
    float Length(float fromPercent = 0, float toPercent = 1) const;
    // World position and direction of travel at a percent.
    SplineSample Evaluate(float percent) const;
    glm::vec3 EvaluatePosition(float percent) const;
    // The percent reached after travelling `distance` from the start (clamped).
    float PercentAtDistance(float distance) const;

private:
    const CatmullRomCurve& Curve() const;

    std::vector<glm::vec3> m_points;
    bool m_closed = false;
    mutable CatmullRomCurve m_curve;  // in world space
    mutable std::uint64_t m_curveWorldVersion = 0;  // the node's, when the curve was made
    mutable bool m_curveStale = true;
    // The last position asked for of this curve (NaN: none): every car of a
    // redraw asks for the track's end in turn.
    mutable float m_lastPercent = NAN;
    mutable glm::vec3 m_lastPosition{0};
};
