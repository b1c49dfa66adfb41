/*
 * Turns a held pointer into timed shots. The shared Update keeps the clock and finds the muzzle,
 * then leaves the choice of target and the arming to PickTarget and Shoot, which the shooters
 * override. A shot takes a bullet from the shared manager, places it and arms it with SetData.
 * BulletLauncher steps that manager separately, once a frame.
 */
#include "DemoShooters.h"

#include <glm/geometric.hpp>

#include "BulletStateMgr.h"
#include "DemoBullets.h"
#include "DemoEnemyView.h"
#include "Orvel/combat/ShootMonoCtrl.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"

namespace {
// A free bullet of the kind, standing at `at`, ready to be armed.
template <class T>
T* TakeBullet(BulletState kind, const glm::vec3& at) {
    // The cast is unchecked, so T must be the class made for `kind` or a base of it.
    auto* bullet = static_cast<T*>(BulletStateMgr::Instance().GetView(kind));
    bullet->node()->set_position(at);
    return bullet;
}
}  // namespace

void DemoShootCtrl::Update() {
    if (!Input::GetMouseButton(0)) {
        if (m_held) Release();
        m_held = false;
        // With no wait left, the next press shoots in its first frame if there is a target.
        m_wait = 0;
        return;
    }
    m_held = true;
    m_wait -= Time::deltaTime();
    if (m_wait > 0) return;
    auto* shoot = node()->GetComponent<Orvel::ShootMonoCtrl>();
    Node* muzzle = shoot && shoot->Shoot ? shoot->Shoot.get() : node();
    Node* target = PickTarget(*muzzle);
    if (!target) return;
    // Added rather than set, so a frame's overshoot counts towards the next shot: from -0.01 s, an
    // interval of 0.6 leaves 0.59 s to wait.
    m_wait += interval;
    Shoot(*muzzle, *target);
}

Node* DemoShootCtrl::PickTarget(const Node& muzzle) const {
    Node* nearest = nullptr;
    float best = 0;
    for (const auto& target : targets) {
        if (!target || !target->standing()) continue;
        const float distance = glm::distance(muzzle.position(), target->node()->position());
        // `best` is not read until a first enemy is found. Of two equally near, the earlier in
        // `targets` stays.
        if (!nearest || distance < best) {
            nearest = target->node();
            best = distance;
        }
    }
    return nearest;
}

void ArrowShootCtrl::Shoot(Node& muzzle, Node& target) {
    // Cast to the kit's arrow, the common base of both arrow kinds, because EnemyArrowShootCtrl
    // changes `kind` and reuses this method.
    TakeBullet<Orvel::ArrowMonoCtrl>(kind, muzzle.position())
        ->SetData(damage, speed, target.position(), height, detLen, true);
}

Node* EnemyArrowShootCtrl::PickTarget(const Node& /*muzzle*/) const {
    // Nothing to shoot at while the walker hides.
    return shooter && shooter->standing() && aim && aim->activeInHierarchy() ? aim.get() : nullptr;
}

void FireShootCtrl::Shoot(Node& muzzle, Node& target) {
    // Re-armed, the beam may burn every enemy along it once more.
    Release();
    auto* beam = TakeBullet<CharFireMonoCtrl>(BulletState::CharFire, muzzle.position());
    beam->node()->LookAt(target.position());
    beam->SetData(damage, 0, 0, target.position(), detLen);
    m_beam = beam;
}

void FireShootCtrl::Release() {
    // The beam may have ended already while m_beam still points at it; the state check keeps it
    // from being cleared again.
    if (m_beam && m_beam->GetState() == Orvel::ItemState::InUse) m_beam->ClearData();
}

void PoiShootCtrl::Shoot(Node& /*muzzle*/, Node& target) {
    const glm::vec3 at = target.position() + glm::vec3(0, height, 0);
    TakeBullet<CharPoiMonoCtrl>(BulletState::CharPoi, at)->SetData(damage, 0, at, radius, space, duration);
}

void BulletLauncher::Awake() { BulletStateMgr::Instance().Init(); }

// The manager is shared, so one launcher serves all shooters; a second would step every bullet
// twice a frame.
void BulletLauncher::Update() { BulletStateMgr::Instance().Update(); }
