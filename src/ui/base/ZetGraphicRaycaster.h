#pragma once
// The framework's hit test for one UI layer (put it on the canvas node). Like
// the engine's own it reports only the single front-most graphic under the
// pointer, so a tap reaches exactly one element, and nothing in the 3D scene
// blocks it.
//
//   std::vector<RaycastResult> hits;
//   raycaster->Raycast(eventData, hits);   // appends at most one hit

#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Camera;
class Canvas;
class Graphic;
class Node;
struct PointerEventData;

struct RaycastResult {
    Ref<Node> gameObject;
    Ref<Component> module;
    float distance = 0;
    glm::vec2 screenPosition{0};
    int displayIndex = 0;
    int index = 0;  // the list's length when the hit was appended
    int depth = 0;  // draw order on the layer: greater is in front
    int sortingLayer = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0};
    glm::vec3 worldNormal{0};
};

class ZetGraphicRaycaster : public Component {
public:
    Ref<Camera> TargetCamera;
    Ref<Canvas> canvas;                          // the layer, taken from this node when it wakes
    std::vector<Ref<Graphic>> m_RaycastResults;  // the graphic kept by the last query
    bool ignoreReversedGraphics = true;

    // TargetCamera; when none, a world-space layer's camera (the first active
    // one), which is kept in TargetCamera. A screen-space layer has none.
    Camera* eventCamera();
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList);

protected:
    void Awake() override;

private:
    struct Topmost {
        Graphic* graphic = nullptr;
        int depth = -1;
    };
    // Walks the layer in draw order (the depth counts the drawn graphics) and
    // keeps the deepest graphic that takes the pointer; the first on a tie.
    void FindTopmost(const Node& node, const glm::vec2& point, const Camera* camera, bool blocked, int& depth,
                     Topmost& top) const;
};
