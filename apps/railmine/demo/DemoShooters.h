#pragma once
// The demonstration's shooters. While the pointer is held, each shooter
// arms a bullet from the muzzle of its ShootMonoCtrl towards the nearest
// standing enemy of its `targets`, every `interval` seconds, the first one
// at once. BulletLauncher flies them all.
//
//   ArrowShootCtrl  arrows on an arc, each stopping at the first enemy it meets
//   FireShootCtrl   a beam that burns each enemy along it once per arming,
//                   re-armed every interval and put out when the pointer is let go
//   PoiShootCtrl    a cloud over the enemy that strikes all inside every `space` seconds
//   EnemyArrowShootCtrl  an enemy's arrows at the walker (`aim`), while both are to be seen

#include <vector>

#include "BulletStateMgr.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class DemoEnemyView;
namespace Orvel {
class IBulletMonoCtrl;
}

class DemoShootCtrl : public Component {
public:
    float interval = 1;
    float damage = 1;
    std::vector<Ref<DemoEnemyView>> targets;

protected:
    void Update() override;
    // What to shoot at now: the nearest standing enemy of `targets`; null for nothing.
    virtual Node* PickTarget(const Node& muzzle) const;
    // Arms one bullet from `muzzle` at `target`.
    virtual void Shoot(Node& muzzle, Node& target) = 0;
    // The pointer was let go.
    virtual void Release() {}

private:
    bool m_held = false;
    float m_wait = 0;
};

class ArrowShootCtrl : public DemoShootCtrl {
public:
    ArrowShootCtrl() { interval = 0.6f; }
    float speed = 14;
    float height = 2.5f;
    float detLen = 1;

protected:
    void Shoot(Node& muzzle, Node& target) override;
    BulletState kind = BulletState::CharArrow;
};

class FireShootCtrl : public DemoShootCtrl {
public:
    FireShootCtrl() {
        interval = 0.5f;
        damage = 0.5f;
    }
    float detLen = 16;

protected:
    void Shoot(Node& muzzle, Node& target) override;
    void Release() override;

private:
    Ref<Orvel::IBulletMonoCtrl> m_beam;
};

class PoiShootCtrl : public DemoShootCtrl {
public:
    PoiShootCtrl() {
        interval = 2.5f;
        damage = 0.5f;
    }
    float radius = 1.6f;
    float height = 1.3f;  // above the enemy, where the cloud stands
    float space = 0.5f;
    float duration = 2;

protected:
    void Shoot(Node& muzzle, Node& target) override;
};

class EnemyArrowShootCtrl : public ArrowShootCtrl {
public:
    EnemyArrowShootCtrl() {
        interval = 1.5f;
        kind = BulletState::EnemyArrow;
    }
    Ref<Node> aim;               // the character
    Ref<DemoEnemyView> shooter;  // the enemy that shoots, silent while knocked down

protected:
    Node* PickTarget(const Node& muzzle) const override;
};

// Flies the demonstration's bullets once a frame.
class BulletLauncher : public Component {
protected:
    void Awake() override;
    void Update() override;
};
