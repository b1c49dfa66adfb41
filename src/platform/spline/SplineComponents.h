#pragma once
// Registers for scene templates SplinePath ("points": local points,
// "closed") and SplineFollower ("spline": the path of the node holding the
// SplinePath, e.g. "../FlightPath"; "faceDirection").

void RegisterSplineComponents();
