/*
 * Draws a ring round the flying dragon while a tap can take its gold. Update reads the view's
 * state, switches the cue on or off, then places, sizes and turns it from the dragon's tap sphere
 * and the camera; without a ring node it does nothing.
 */
#include "dragons/DragonFlightCue.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "dragons/DragonView.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "track/CameraMgr.h"

DragonFlightCue::DragonFlightCue(const DragonView& view) : m_view(view) {
    m_cue = view.transDragon ? view.transDragon->Find("Cue") : nullptr;
    m_ring = m_cue ? m_cue->Find("Ring") : nullptr;
    if (!m_ring) {
        Log::Error("DragonFlightCue: the dragon has no \"Dragon/Cue/Ring\"");
        return;
    }
    m_cue->SetActive(false);
}

bool DragonFlightCue::Tappable(const DragonView& view) {
    return view.haveMoney && view.dragonCdt == DragonCdt::Fly && view.rate > 0.2f && view.rate < 0.8f;
}

bool DragonFlightCue::shown() const { return m_cue && m_cue->activeSelf(); }

void DragonFlightCue::Update() {
    if (!m_ring) return;
    const Node* flying = m_view.FlyingNode();
    const SphereCollider* target = flying ? flying->GetComponentInChildren<SphereCollider>() : nullptr;
    const bool show = Visuals::shown() && target && Tappable(m_view);
    if (show != m_cue->activeSelf()) m_cue->SetActive(show);
    if (!show) {
        // Restarts the animation, so the next showing begins from breath 1 and angle 0.
        m_time = 0;
        return;
    }
    m_time += Time::unscaledDeltaTime();
    const glm::vec3 scale = target->node()->lossyScale();
    // The largest axis scale gives the sphere's world radius: radius 2 under scale (1, 3, 2) gives
    // 6.
    const float radius = target->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float breath = 1 + kBreath * std::sin(2 * std::numbers::pi_v<float> * kBreathHertz * m_time);
    m_cue->set_position(target->node()->position());
    if (const Node* camera = CameraMgr::Instance().transCamera.get()) m_cue->set_rotation(camera->rotation());
    // A radius of 4.8 over 96 pixels gives 0.05, which the breath swings between 0.046 and 0.054.
    m_cue->set_localScale(glm::vec3(radius / kRingPixels * breath));
    m_ring->set_localEulerAngles({0, 0, -kTurnDegreesPerSecond * m_time});
}
