/*
 * Builds its curve when the tween begins, with the node's position at that moment as first point,
 * then turns eased progress into a distance along it.
 */
#include "platform/tween/PathTween.h"

PathTween::PathTween(Node* node, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment)
    : TweenAction(duration, node),
      m_node(node),
      m_waypoints(std::move(waypoints)),
      m_samplesPerSegment(samplesPerSegment) {}

void PathTween::Begin() {
    std::vector<glm::vec3> points;
    points.reserve(m_waypoints.size() + 1);
    points.push_back(m_node->position());
    points.insert(points.end(), m_waypoints.begin(), m_waypoints.end());
    m_curve = CatmullRomCurve(std::move(points), false, m_samplesPerSegment);
}

void PathTween::Update(double time) {
    // Halfway in progress is half the length, however unevenly the waypoints are spaced.
    m_node->set_position(m_curve.AtDistance(Progress(time) * m_curve.length()).position);
}
