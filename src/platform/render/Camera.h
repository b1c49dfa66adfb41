#pragma once
// An orthographic camera. It looks along its node's +Z with +Y up and sees a
// box of height 2 x orthographicSize, as wide as the aspect of its viewport
// on the screen (Screen's size times `rect`) asks.
//
// Coordinates: screen points are pixels from the bottom-left corner of the
// screen; viewport points are 0 to 1 across the camera's rect; the z of both
// is the depth in world units in front of the camera.

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/Ray.h"
#include "platform/scene/Component.h"
#include "platform/services/LayerMask.h"

class Camera : public Component {
public:
    float orthographicSize() const { return m_orthographicSize; }
    void set_orthographicSize(float size) { m_orthographicSize = size; }
    float nearClipPlane() const { return m_near; }
    void set_nearClipPlane(float depth) { m_near = depth; }
    float farClipPlane() const { return m_far; }
    void set_farClipPlane(float depth) { m_far = depth; }
    // Part of the screen drawn to: x, y, width, height as fractions of the screen.
    const glm::vec4& rect() const { return m_rect; }
    void set_rect(const glm::vec4& rect) { m_rect = rect; }
    // What the renderer clears the viewport to, straight RGBA.
    const glm::vec4& backgroundColor() const { return m_backgroundColor; }
    void set_backgroundColor(const glm::vec4& color) { m_backgroundColor = color; }
    // The layers it draws, one bit per layer (layer n is bit n); all by default.
    int cullingMask() const { return m_cullingMask; }
    void set_cullingMask(int mask) { m_cullingMask = mask; }
    bool Sees(int layer) const { return LayerMask::Contains(m_cullingMask, layer); }

    // The rect in pixels: x, y, width, height.
    glm::vec4 pixelRect() const;
    // Width over height of the pixel rect; 1 on an empty screen.
    float aspect() const;

    // World to camera space (+X right, +Y up, +Z forward); the node's scale plays no part.
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to OpenGL clip space, depth from the near to the far plane.
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // World-space canvases project through this camera for as long as it
    // lives; nothing of them is on screen after.
    void ProjectWorldCanvases();
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane under the screen point, along the camera's forward.
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    // Every camera enabled on an active node, in creation order (the order
    // the frame draws them in), kept as they are enabled and disabled.
    static const std::vector<Camera*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 ScreenToViewport(const glm::vec3& screen) const;

    float m_orthographicSize = 5;
    float m_near = 0.3f;
    float m_far = 1000;
    glm::vec4 m_rect{0, 0, 1, 1};
    glm::vec4 m_backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int m_cullingMask = LayerMask::kAllLayers;
};
