#pragma once
// A smooth curve through a list of points, measured by arc length.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every
// point, and each segment between two points is shaped by the points on
// either side, weighted by the square root of their distances. Unlike the
// uniform form it never loops or doubles back where points are unevenly
// spaced, so travelling along it always moves forward.
// An open curve runs from the first point to the last; its ends are shaped
// by mirrored points (2*p0 - p1), so the curve leaves the first point heading
// at the second. A closed curve also joins the last point back to the first.
//
// Each segment is sampled `samplesPerSegment` times into a table of travelled
// lengths, so that a distance along the curve finds its point with a binary
// search; the point itself is then taken on the exact curve.
//
// The path tween and SplinePath share this curve.

#include <glm/glm.hpp>
#include <vector>

struct CurveSample {
    glm::vec3 position{0};
    glm::vec3 direction{0, 0, 1};  // unit tangent, in the direction of travel
};

class CatmullRomCurve {
public:
    CatmullRomCurve() = default;
    CatmullRomCurve(std::vector<glm::vec3> points, bool closed, int samplesPerSegment);

    const std::vector<glm::vec3>& points() const { return m_points; }
    bool closed() const { return m_closed; }
    int segmentCount() const;
    float length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }

    // The point at `distance` from the start, clamped to [0, length]. A curve
    // of fewer than two points stands still at its one point (or the origin).
    CurveSample AtDistance(float distance) const;
    // The same point without the direction, for what only moves along.
    glm::vec3 PositionAtDistance(float distance) const;

private:
    // One segment as a cubic in t in [0, 1]: a + b t + c t^2 + d t^3.
    struct Cubic {
        glm::vec3 a, b, c, d;
    };
    static Cubic SegmentCubic(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3);
    glm::vec3 ControlPoint(int index) const;
    glm::vec3 Point(int segment, float t) const;
    glm::vec3 Tangent(int segment, float t) const;
    glm::vec3 PointAtParameter(float s) const;  // s = segment + t
    // Where a distance falls: the sample interval that holds it, and the
    // segment and parameter of its point. Needs at least one segment.
    struct Place {
        size_t interval;
        int segment;
        float t;
    };
    Place Locate(float distance) const;

    std::vector<glm::vec3> m_points;
    bool m_closed = false;
    int m_samplesPerSegment = 1;
    std::vector<Cubic> m_segments;
    std::vector<float> m_lengths;  // travelled length at each sample, from 0
    // Where to start looking for a distance: the sample interval that holds
    // the start of each of as many equal stretches of the curve, so that a
    // look-up takes a step or two instead of a binary search. Empty when
    // the length is not a finite positive number.
    std::vector<size_t> m_stretchStarts;
    float m_stretchesPerLength = 0;
};
