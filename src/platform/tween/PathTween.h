#pragma once
// Moves a node in world space along a smooth curve through waypoints, at an
// even speed along the curve. The curve starts where the node stands when the
// tween begins, so the node never jumps onto the path; the node is moved, not
// turned.

#include <vector>

#include "platform/scene/Node.h"
#include "platform/spline/CatmullRomCurve.h"
#include "platform/tween/TweenAction.h"

class PathTween : public TweenAction {
public:
    PathTween(Node* node, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment);

protected:
    void Begin() override;
    void Update(double time) override;

private:
    Node* m_node;  // read only while the target check says it lives
    std::vector<glm::vec3> m_waypoints;
    int m_samplesPerSegment;
    CatmullRomCurve m_curve;
};
