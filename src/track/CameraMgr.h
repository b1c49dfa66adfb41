#pragma once
// The camera rig, taken from the pool, gliding between the normal view of
// the track and the raised view used while the dragon window is open. Only
// its position moves; it keeps the rotation of its template.

#include <glm/vec3.hpp>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Node.h"
#include "track/ViewFit.h"

class Camera;

enum class CameraViewCdt : int { Normal = 0, Up = 1 };

class CameraMgr : public Singleton<CameraMgr> {
public:
    Ref<Node> transCamera;
    Ref<Camera> camera;
    CameraViewCdt cameraViewCdt = CameraViewCdt::Normal;
    glm::vec3 InitPos{0, 37.9f, -22.4f};
    glm::vec3 UpPos{0, 83.4f, 23.1f};
    glm::vec3 current_Velocity{0};
    float tween_Speed = 0.2f;  // smoothing time, seconds
    // The normal view's size as the template has it, and the shift that fits
    // the route between the HUD's controls (FitNormalView).
    float baseOrthographicSize = 22;
    glm::vec3 normalShift{0};

    struct RoutePoint {
        glm::vec3 world;
        float radius;
    };
    // Sizes and shifts the normal view so that every point is clear of the
    // controls and inside the screen, never closer than `minSize`, and each of
    // `wholeOrNone` (the world corners of a thing) is seen whole or not at
    // all; false (the view as it was) when no size up to twice that fits.
    bool FitNormalView(const std::vector<RoutePoint>& points, const std::vector<ScreenBox>& controls, float minSize,
                       const std::vector<std::vector<glm::vec3>>& wholeOrNone = {});

    void Init();
    // One frame's critically damped step towards `Pos`.
    void SetTrans(const glm::vec3& Pos);
    void Update();
};
