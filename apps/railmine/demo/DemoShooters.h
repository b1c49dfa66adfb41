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

#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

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
    // Arms one bullet from `muzzle` at `target`.
    virtual void Shoot(Node& muzzle, DemoEnemyView& target) = 0;
    // The pointer was let go.
    virtual void Release() {}

private:
    DemoEnemyView* NearestStanding(const Node& muzzle) const;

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
    void Shoot(Node& muzzle, DemoEnemyView& target) override;
};

class FireShootCtrl : public DemoShootCtrl {
public:
    FireShootCtrl() {
        interval = 0.5f;
        damage = 0.5f;
    }
    float detLen = 16;

protected:
    void Shoot(Node& muzzle, DemoEnemyView& target) override;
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
    void Shoot(Node& muzzle, DemoEnemyView& target) override;
};

// Flies the demonstration's bullets once a frame.
class BulletLauncher : public Component {
protected:
    void Awake() override;
    void Update() override;
};
