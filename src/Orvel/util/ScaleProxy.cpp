/*
 * Steps one uniform scale up or down each frame and turns round at the bounds. Awake must run
 * before the first Pulse, which overwrites all three axes with `timer`.
 */
#include "Orvel/util/ScaleProxy.h"

#include "core/ToolMgr.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"

void ScaleProxy::Awake() {
    local = node()->localScale();
    timer = local.x;
}

void ScaleProxy::Start() { DeclarePresentation(node()->GetComponentsInChildren<Collider>(true).empty()); }

void ScaleProxy::Pulse() {
    timer += (isScale ? speed : -speed) * Time::deltaTime();
    node()->set_localScale(glm::vec3(timer));
    // Tested after the scale is set, so a frame can overshoot a bound before turning.
    if (timer >= maxScale) isScale = false;
    if (timer <= minScale) isScale = true;
}

void Orvel::ScaleProxy::OnPlayToEnd(int times) {
    CanPlay = true;
    Ref<ScaleProxy> self(this);
    ToolMgr::DelayCallBack(
        [self] {
            if (self) self->CanPlay = false;
        },
        speed * 2 * static_cast<float>(times));
}
