#include "track/CameraMgr.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "fx/ObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/ui/Canvas.h"

namespace {
// A critically damped spring towards `target` over about `smoothTime` seconds:
// it never overshoots, and the velocity it carries makes a change of target
// bend the motion instead of jerking it.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 next = target + (change + temp) * decay;
    // The polynomial decay can step past the target on a long frame.
    if (glm::dot(target - current, next - target) > 0) {
        next = target;
        velocity = glm::vec3(0);
    }
    return next;
}
}  // namespace

void CameraMgr::Init() {
    transCamera = ObjectPool::Instance().Get("Camera", "Camera", false);
    camera = transCamera ? transCamera->GetComponent<Camera>() : nullptr;
    if (!camera) {
        Log::Error("CameraMgr: the template Camera/Camera has no Camera");
        return;
    }
    baseOrthographicSize = camera->orthographicSize();
    // World-space canvases (the egg buttons in the scene) reach the screen through this camera.
    camera->ProjectWorldCanvases();
}

bool CameraMgr::FitNormalView(const std::vector<RoutePoint>& points, const std::vector<ScreenBox>& controls,
                              float minSize, const std::vector<std::vector<glm::vec3>>& wholeOrNone) {
    if (!camera || !transCamera) return false;
    // The points as the camera standing at its normal place sees them on its plane.
    const glm::quat rotation = transCamera->rotation();
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    std::vector<ViewFitPoint> seen;
    seen.reserve(points.size());
    const auto onPlane = [&](const glm::vec3& world) {
        return glm::vec2(glm::dot(world - InitPos, right), glm::dot(world - InitPos, up));
    };
    for (const RoutePoint& p : points) seen.push_back({onPlane(p.world), p.radius});
    std::vector<WholeOrNone> shapes;
    for (const auto& corners : wholeOrNone) {
        WholeOrNone& shape = shapes.emplace_back();
        for (const glm::vec3& corner : corners) shape.push_back(onPlane(corner));
    }
    const glm::vec4 pixels = camera->pixelRect();
    // A few pixels of grass between the track and the screen's edge.
    const float edge = 0.01f * pixels.w;
    const auto fit = FitView(seen, controls, {pixels.z, pixels.w}, minSize, 2 * minSize, edge, shapes);
    if (!fit) return false;
    camera->set_orthographicSize(fit->orthographicSize);
    normalShift = up * fit->shiftUp;
    return true;
}

void CameraMgr::SetTrans(const glm::vec3& Pos) {
    if (!transCamera) return;
    transCamera->set_position(
        SmoothDamp(transCamera->position(), Pos, current_Velocity, tween_Speed, Time::deltaTime()));
}

void CameraMgr::Update() { SetTrans(cameraViewCdt == CameraViewCdt::Up ? UpPos : InitPos + normalShift); }
