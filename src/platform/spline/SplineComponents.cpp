/*
 * Tells the component registry which spline components a template may name and which fields it may
 * set. SplinePath's fields go through its setters, because those mark the curve stale;
 * SplineFollower's are public members bound directly.
 */
#include "platform/spline/SplineComponents.h"

#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

void RegisterSplineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<SplinePath>("SplinePath")
        .Field("points", [](SplinePath& path,
                            const nlohmann::json& value) { path.set_points(value.get<std::vector<glm::vec3>>()); })
        .Field("closed", [](SplinePath& path, const nlohmann::json& value) { path.set_closed(value.get<bool>()); });
    registry.Register<SplineFollower>("SplineFollower")
        .Field("spline", &SplineFollower::spline)
        .Field("faceDirection", &SplineFollower::faceDirection);
}
