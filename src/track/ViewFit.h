#pragma once
// Where the camera's normal view stands so that the route fits the screen
// between the HUD's controls: the smallest orthographic size, from the
// table's own upwards, and the shift along the camera's up axis at which no
// point of the route (cars, excavators) falls under a control or off the
// screen. Pure geometry, so that every route and screen can be checked in a
// table.

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

struct ViewFitPoint {
    glm::vec2 camera;  // on the camera's plane (right, up) from its standing point, world units
    float radius;      // world units kept clear round it
};

struct ScreenBox {
    glm::vec2 min, max;  // screen pixels, origin bottom left
};

struct ViewFit {
    float orthographicSize;
    float shiftUp;  // world units along the camera's up axis
};

// A thing of the scene that is seen whole or not at all (a landmark beyond
// the track, the dragon's egg stand): the outline of its corners on the
// camera's plane, as `ViewFitPoint::camera`.
using WholeOrNone = std::vector<glm::vec2>;

// The camera sees `orthographicSize` world units from its middle to the top
// of a `screen` of pixels, and as many per pixel across. None when no size up
// to `maxSize` keeps every point clear of `controls` and inside the screen,
// less `edge` pixels, with each of `wholeOrNone` all inside the screen or all
// outside it.
std::optional<ViewFit> FitView(const std::vector<ViewFitPoint>& points, const std::vector<ScreenBox>& controls,
                               glm::vec2 screen, float minSize, float maxSize, float edge,
                               const std::vector<WholeOrNone>& wholeOrNone = {});
