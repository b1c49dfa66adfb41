#include "track/CameraMgr.h"

#include <algorithm>

#include "fx/ObjectPool.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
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
    // World-space canvases (the egg buttons in the scene) reach the screen through this camera.
    Canvas::SeeWorldThrough(camera.get());
}

void CameraMgr::SetTrans(const glm::vec3& Pos) {
    if (!transCamera) return;
    transCamera->set_position(
        SmoothDamp(transCamera->position(), Pos, current_Velocity, tween_Speed, Time::deltaTime()));
}

void CameraMgr::Update() { SetTrans(cameraViewCdt == CameraViewCdt::Up ? UpPos : InitPos); }
