#include "platform/spline/CatmullRomCurve.h"

#include <algorithm>
#include <cmath>

CatmullRomCurve::CatmullRomCurve(std::vector<glm::vec3> points, bool closed, int samplesPerSegment)
    : m_points(std::move(points)), m_closed(closed), m_samplesPerSegment(std::max(1, samplesPerSegment)) {
    const int segments = segmentCount();
    if (segments == 0) return;
    m_segments.reserve(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s)
        m_segments.push_back(
            SegmentCubic(ControlPoint(s - 1), ControlPoint(s), ControlPoint(s + 1), ControlPoint(s + 2)));
    m_lengths.reserve(static_cast<size_t>(segments * m_samplesPerSegment + 1));
    m_lengths.push_back(0);
    glm::vec3 previous = m_points.front();
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= m_samplesPerSegment; ++i) {
            const glm::vec3 p = Point(s, static_cast<float>(i) / static_cast<float>(m_samplesPerSegment));
            m_lengths.push_back(m_lengths.back() + glm::length(p - previous));
            previous = p;
        }
    }
    const float total = length();
    if (!std::isfinite(total) || total <= 0) return;
    const size_t last = m_lengths.size() - 2;
    m_stretchesPerLength = static_cast<float>(last + 1) / total;
    m_stretchStarts.reserve(last + 2);
    size_t i = 0;
    for (size_t k = 0; k <= last + 1; ++k) {
        const float start = static_cast<float>(k) / m_stretchesPerLength;
        while (i < last && m_lengths[i + 1] <= start) ++i;
        m_stretchStarts.push_back(i);
    }
}

int CatmullRomCurve::segmentCount() const {
    const int n = static_cast<int>(m_points.size());
    if (n < 2) return 0;
    return m_closed ? n : n - 1;
}

glm::vec3 CatmullRomCurve::ControlPoint(int index) const {
    const int n = static_cast<int>(m_points.size());
    if (m_closed) return m_points[static_cast<size_t>(((index % n) + n) % n)];
    if (index < 0) return 2.0f * m_points[0] - m_points[1];
    if (index >= n) return 2.0f * m_points[static_cast<size_t>(n - 1)] - m_points[static_cast<size_t>(n - 2)];
    return m_points[static_cast<size_t>(index)];
}

CatmullRomCurve::Cubic CatmullRomCurve::SegmentCubic(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                                                     const glm::vec3& p3) {
    // Knot spacing is the square root of the distance between points; a
    // repeated point gets a tiny spacing instead of none, which keeps the
    // divisions finite and lets its difference (zero) drop out.
    auto knot = [](const glm::vec3& from, const glm::vec3& to) {
        return std::max(std::sqrt(glm::length(to - from)), 1e-4f);
    };
    const float t01 = knot(p0, p1), t12 = knot(p1, p2), t23 = knot(p2, p3);
    // Tangents at p1 and p2 for the segment's own parameter in [0, 1].
    const glm::vec3 m1 = t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12);
    const glm::vec3 m2 = t12 * ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23);
    return {p1, m1, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, 2.0f * p1 - 2.0f * p2 + m1 + m2};
}

glm::vec3 CatmullRomCurve::Point(int segment, float t) const {
    // Exactly through the points, where the polynomial would be off by a rounding.
    if (t <= 0) return ControlPoint(segment);
    if (t >= 1) return ControlPoint(segment + 1);
    const Cubic& k = m_segments[static_cast<size_t>(segment)];
    return k.a + t * (k.b + t * (k.c + t * k.d));
}

glm::vec3 CatmullRomCurve::Tangent(int segment, float t) const {
    const Cubic& k = m_segments[static_cast<size_t>(segment)];
    return k.b + t * (2.0f * k.c + t * 3.0f * k.d);
}

glm::vec3 CatmullRomCurve::PointAtParameter(float s) const {
    const int segment = std::clamp(static_cast<int>(s), 0, segmentCount() - 1);
    return Point(segment, s - static_cast<float>(segment));
}

CatmullRomCurve::Place CatmullRomCurve::Locate(float distance) const {
    const float d = std::clamp(distance, 0.0f, length());
    // The sample interval [i, i + 1] that holds d: the last one that starts
    // at or before d, so that zero-length intervals are skipped.
    size_t i;
    if (m_stretchStarts.empty() || std::isnan(d)) {
        const auto above = std::upper_bound(m_lengths.begin() + 1, m_lengths.end() - 1, d);
        i = static_cast<size_t>(above - m_lengths.begin()) - 1;
    } else {
        const size_t last = m_lengths.size() - 2;
        const size_t stretch = std::min(static_cast<size_t>(d * m_stretchesPerLength), m_stretchStarts.size() - 1);
        // The stretch's start is only a hint (it may round to either side of d): walk to the interval.
        i = m_stretchStarts[stretch];
        while (i > 0 && m_lengths[i] > d) --i;
        while (i < last && m_lengths[i + 1] <= d) ++i;
    }
    const float span = m_lengths[i + 1] - m_lengths[i];
    const float f = span > 0 ? (d - m_lengths[i]) / span : 0.0f;
    const float s = (static_cast<float>(i) + f) / static_cast<float>(m_samplesPerSegment);
    const int segment = std::clamp(static_cast<int>(s), 0, segmentCount() - 1);
    return {i, segment, s - static_cast<float>(segment)};
}

glm::vec3 CatmullRomCurve::PositionAtDistance(float distance) const {
    if (segmentCount() == 0) return m_points.empty() ? glm::vec3(0) : m_points.front();
    const Place place = Locate(distance);
    return Point(place.segment, place.t);
}

CurveSample CatmullRomCurve::AtDistance(float distance) const {
    if (segmentCount() == 0) return {m_points.empty() ? glm::vec3(0) : m_points.front(), {0, 0, 1}};
    const auto [i, segment, t] = Locate(distance);
    CurveSample sample{Point(segment, t), {0, 0, 1}};
    glm::vec3 tangent = Tangent(segment, t);
    // At a repeated point the curve stops dead for an instant; the sample's chord still shows the way on.
    if (glm::length(tangent) < 1e-6f) {
        const float samples = static_cast<float>(m_samplesPerSegment);
        tangent =
            PointAtParameter(static_cast<float>(i + 1) / samples) - PointAtParameter(static_cast<float>(i) / samples);
    }
    if (glm::length(tangent) >= 1e-6f) sample.direction = glm::normalize(tangent);
    return sample;
}
