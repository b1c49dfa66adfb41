/*
 * Each frame casts a ray from the pointer into the scene and compares the result with the last
 * frame's to tell an entry from a stay.
 */
#include "ui/base/TriggerButtonProxy.h"

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"

void TriggerButtonProxy::Update() {
    const bool hovered = PointerOnCollider();
    const bool entered = hovered && !m_hovered;
    // Stored before the UI check, so a pointer that came over the collider while on the UI is not
    // reported as entering later.
    m_hovered = hovered;
    if (!hovered || FirstTouchOverUi()) return;
    if (entered && MouseEnterAction) MouseEnterAction();
    if (Input::GetMouseButtonDown(0) && MouseDownAction) MouseDownAction();
}

bool TriggerButtonProxy::PointerOnCollider() const {
    const Camera* camera = Scene::Current().FindFirst<Camera>();
    if (!camera) return false;
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(glm::vec3(Input::mousePosition(), 0)));
    return hit && hit->collider->node() == node();
}

bool TriggerButtonProxy::FirstTouchOverUi() {
    // The count is tested first, as there is no touch 0 to ask for without one; a mouse alone
    // gives false.
    return Input::touchCount() > 0 && EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
}
