/*
 * Converts points between world, viewport and screen space for an orthographic view, from the
 * node's position and rotation, the size and the pixel rect. Both directions go through viewport
 * space, so the world and screen conversions stay inverses as long as they use the same half
 * extents. Nothing is cached: a moved node or resized screen shows in the next call.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"

namespace {
EnabledList<Camera>& Enabled() {
    static EnabledList<Camera> cameras;
    return cameras;
}
}  // namespace

const std::vector<Camera*>& Camera::allEnabled() { return Enabled().items(); }

void Camera::OnEnable() { Enabled().Add(this); }

void Camera::OnDisable() { Enabled().Remove(this); }

// On an 800 x 600 screen a rect of {0.5, 0, 0.5, 1} gives {400, 0, 400, 600}.
glm::vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.z * w, m_rect.w * h};
}

float Camera::aspect() const {
    const glm::vec4 pixels = pixelRect();
    return pixels.z > 0 && pixels.w > 0 ? pixels.z / pixels.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), node()->position()) * glm::mat4_cast(node()->rotation());
    return glm::inverse(cameraToWorld);
}

// Left-handed because camera space looks along +Z; NO maps the near plane to depth -1 and the far
// plane to +1.
glm::mat4 Camera::projectionMatrix() const {
    const float halfHeight = m_orthographicSize;
    const float halfWidth = halfHeight * aspect();
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, m_near, m_far);
}

// With size 5 and aspect 2 the half extents are 10 by 5, so a camera-space point at (5, -2.5)
// lands on (0.75, 0.25). The depth passes through unscaled.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1));
    const float halfHeight = m_orthographicSize;
    const float halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const glm::vec4 pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float halfHeight = m_orthographicSize;
    const float halfWidth = halfHeight * aspect();
    const glm::vec3 local{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
    return node()->position() + node()->rotation() * local;
}

// An empty rect divides by 1 instead of 0, so the result stays finite.
glm::vec3 Camera::ScreenToViewport(const glm::vec3& screen) const {
    const glm::vec4 pixels = pixelRect();
    const float w = pixels.z > 0 ? pixels.z : 1.0f;
    const float h = pixels.w > 0 ? pixels.w : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewport(screen));
}

// The caller's z is replaced by the near distance. Under an orthographic view the rays are all
// parallel, so only the origin depends on the screen point.
Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec3 onNearPlane{screen.x, screen.y, m_near};
    return {ScreenToWorldPoint(onNearPlane), node()->forward()};
}

void Camera::ProjectWorldCanvases() {
    // The callback holds a Ref and tests it on each call, since Canvas may still call it once the
    // camera is gone. The cut is at the camera's own plane, not the near plane.
    Canvas::SetWorldToScreen([cam = Ref<Camera>(this)](const glm::vec3& world) -> std::optional<glm::vec2> {
        if (!cam) return std::nullopt;
        const glm::vec3 screen = cam->WorldToScreenPoint(world);
        if (screen.z < 0) return std::nullopt;
        return glm::vec2(screen);
    });
}
