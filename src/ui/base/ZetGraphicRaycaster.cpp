/*
 * Finds the front-most graphic of one canvas under the pointer and appends at most one hit for it.
 * Raycast turns the pointer into a ray, lets FindTopmost walk the node tree for the winner, and
 * then checks that winner's facing and distance. A winner that fails those checks gives no hit,
 * and the graphics beneath it are not tried.
 */
#include "ui/base/ZetGraphicRaycaster.h"

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

void ZetGraphicRaycaster::Awake() { canvas = node()->GetComponent<Canvas>(); }

Camera* ZetGraphicRaycaster::eventCamera() {
    if (!TargetCamera && canvas && canvas->renderMode() == CanvasRenderMode::WorldSpace)
        TargetCamera = Scene::Current().FindFirst<Camera>();
    return TargetCamera.get();
}

void ZetGraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    if (!canvas) return;
    const glm::vec2 point = eventData.position;
    const Camera* camera = eventCamera();
    // Without a camera the ray starts at the pointer's pixel and runs along z, so worldPosition
    // comes out as the pixel itself.
    Ray ray{glm::vec3(point, 0), glm::vec3(0, 0, 1)};
    if (camera) {
        const glm::vec4 pixels = camera->pixelRect();
        // The pointer as a fraction of the camera's rectangle: with pixels (0, 0, 800, 600), x =
        // 400 gives 0.5 and passes, while x = 810 gives 1.0125 and is outside this camera's view.
        const glm::vec2 viewport = (point - glm::vec2(pixels.x, pixels.y)) / glm::vec2(pixels.z, pixels.w);
        if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) return;
        ray = camera->ScreenPointToRay(glm::vec3(point, 0));
    }

    Topmost top;
    int depth = 0;
    FindTopmost(*canvas->node(), point, camera, false, depth, top);
    m_RaycastResults.clear();
    if (!top.graphic) return;
    // Recorded before the checks below, so it can hold a graphic that was not appended as a hit.
    m_RaycastResults.push_back(top.graphic);

    const Node& hit = *top.graphic->node();
    const glm::vec3 graphicForward = hit.forward();
    if (ignoreReversedGraphics) {
        const glm::vec3 viewForward = camera ? camera->node()->forward() : glm::vec3(0, 0, 1);
        if (glm::dot(viewForward, graphicForward) <= 0) return;
    }
    float distance = 0;
    if (camera && canvas->renderMode() == CanvasRenderMode::WorldSpace) {
        // Where the ray meets the graphic's plane: for a plane 10 units straight ahead, 10 / 1 =
        // 10. A negative result lies behind the ray's origin.
        distance = glm::dot(graphicForward, hit.position() - ray.origin) / glm::dot(graphicForward, ray.direction);
        if (distance < 0) return;
    }
    RaycastResult result;
    result.gameObject = top.graphic->node();
    result.module = this;
    result.distance = distance;
    result.screenPosition = point;
    result.index = static_cast<int>(resultAppendList.size());
    result.depth = top.depth;
    result.sortingOrder = canvas->sortingOrder();
    result.worldPosition = ray.origin + ray.direction * distance;
    result.worldNormal = -graphicForward;
    resultAppendList.push_back(result);
}

// `blocked` is passed by value, so a group that lets the pointer through affects its own subtree
// and not its siblings, and a nested group cannot undo it. `depth` is passed by reference and
// keeps counting across the whole tree.
void ZetGraphicRaycaster::FindTopmost(const Node& node, const glm::vec2& point, const Camera* camera, bool blocked,
                                      int& depth, Topmost& top) const {
    if (!node.activeInHierarchy() || node.destroyPending()) return;
    if (const CanvasGroup* group = node.GetComponent<CanvasGroup>(); group && group->enabled())
        blocked = blocked || !group->blocksRaycasts();
    for (Graphic* graphic : node.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;  // not drawn: no depth
        // Counted before the pointer tests, so graphics that ignore the pointer still take a
        // place: background 0, label 1, button 2.
        const int drawn = depth++;
        if (blocked || !graphic->raycastTarget()) continue;
        const auto corners = graphic->rectTransform()->GetScreenCorners();
        if (!corners || !QuadContains(*corners, point)) continue;
        if (camera &&
            glm::dot(camera->node()->forward(), node.position() - camera->node()->position()) > camera->farClipPlane())
            continue;
        if (drawn > top.depth) top = {graphic, drawn};
    }
    for (int i = 0; i < node.childCount(); ++i) FindTopmost(*node.GetChild(i), point, camera, blocked, depth, top);
}
