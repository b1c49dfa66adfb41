#pragma once
// A canvas: the root of a tree of UI elements, drawn and hit-tested as one
// layer. Canvases with a greater sorting order lie in front; on equal orders
// the one later in the hierarchy does. Within a canvas, children draw after
// their parent and later siblings on top of earlier ones.
//
// A screen-space canvas covers the screen: its rectangle is the screen size
// divided by the scale factor (from a CanvasScaler on the same node, else 1),
// centred on the canvas node's origin, so canvas point p lies at screen pixel
// screen centre + p * scale factor. Where the canvas sits in the world is its
// node's own placement, which the camera setup owns.
// A world-space canvas keeps its authored rectangle and reaches the screen
// through the world-to-screen projection set by the camera.
//
// A canvas below another canvas is part of that canvas's tree.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/services/EnumNames.h"

class RectTransform;

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 1 };
EnumNames<CanvasRenderMode> EnumNamesOf(CanvasRenderMode);

class Canvas : public Component {
public:
    // World point to screen pixels (origin bottom left); none when the point
    // is behind the camera.
    using WorldToScreen = std::function<std::optional<glm::vec2>(const glm::vec3&)>;

    int sortingOrder() const { return m_sortingOrder; }
    void set_sortingOrder(int order) { m_sortingOrder = order; }
    CanvasRenderMode renderMode() const { return m_renderMode; }
    void set_renderMode(CanvasRenderMode mode);

    float scaleFactor() const;
    bool isRootCanvas() const;
    RectTransform* rectTransform();

    // Screen pixels of a point given in the canvas node's space.
    std::optional<glm::vec2> CanvasToScreen(const glm::vec3& canvasPoint) const;

    // Fits a screen-space canvas to the screen and lays out its active elements.
    void UpdateLayout();

    // The enabled root canvases, front-most first.
    static std::vector<Canvas*> RootCanvasesFrontToBack();
    // The root canvas that shows `node`, or null.
    static Canvas* RootCanvasOf(const Node* node);

    // Set by the camera setup (Camera::ProjectWorldCanvases); world-space
    // canvases are not on screen without it.
    static void SetWorldToScreen(WorldToScreen projection);
    static void ResetWorldToScreen() { SetWorldToScreen(nullptr); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortingOrder = 0;
    CanvasRenderMode m_renderMode = CanvasRenderMode::ScreenSpace;
};
