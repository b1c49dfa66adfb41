#pragma once
// Puts its node on a spline path at a percent or at a distance from the
// path's start, turned to face along the path unless told not to.
//
// The node moves only when told (SetPercent, SetDistance). A disabled
// follower remembers the percent it is given and leaves its node alone, so a
// view can park the node elsewhere and keep feeding the follower.
//
//   follower->spline = route;            // the car views
//   follower->SetDistance(rate * route->Length());

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/spline/SplinePath.h"

class SplineFollower : public Component {
public:
    Ref<SplinePath> spline;
    bool faceDirection = true;  // +Z along the direction of the path

    float percent() const { return m_percent; }
    void SetPercent(float percent);
    // Distance travelled from the path's start, in world units.
    void SetDistance(float distance);

private:
    bool HasSpline();
    void Place();

    float m_percent = 0;
    bool m_reportedNoSpline = false;
};
