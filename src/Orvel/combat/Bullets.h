#pragma once
// The ready kinds of bullet, each a mover joined with a detector. Every
// kind's SetData builds its parts for the flight it describes and then arms
// through the base. A concrete bullet derives from one of these, names its
// manager in AddToMgr and ClearToMgr and says in Function what a hit does.
//
//   BulletMonoCtrl         straight on, a segment ahead; stops at its first target
//   BulletReBoundMonoCtrl  the same, turning to the world origin on each hit until it has turned enough
//   ArrowMonoCtrl          an arc, a segment ahead; stops at its first target
//   BoomMonoCtrl           an arc that looks only where it lands, in a sphere
//   FireMonoCtrl           a standing beam that never ends by itself; each target once per arming
//   PoiMonoCtrl            a standing cloud that strikes every `space` seconds for `duration`

#include <glm/vec3.hpp>

#include "Orvel/combat/GenericBulletMonoCtrl.h"

namespace Orvel {

class BulletMonoCtrl : public GenericBulletMonoCtrl<TranslateMover, LineDetector> {
public:
    using GenericBulletMonoCtrl::SetData;
    virtual void SetData(float Damage, float speed, const glm::vec3& endPosition, float detLen, bool isOnceRay);
    void Function(int layerMask, IBulletEnemyView* view) override;
};

class BulletReBoundMonoCtrl : public BulletMonoCtrl {
public:
    int reboundTimes = 0;
    int reboundTimesMax = 2;

    using BulletMonoCtrl::SetData;
    // Arms with hits counted on every frame: a target still ahead after a turn turns it again.
    virtual void SetData(float Damage, float speed, const glm::vec3& endPosition, float detLen, int reboundTimesMax);
    void Function(int layerMask, IBulletEnemyView* view) override;
    // Aims the flight at the world origin.
    virtual void Search();
};

class ArrowMonoCtrl : public GenericBulletMonoCtrl<ParabolicMover, LineDetector> {
public:
    using GenericBulletMonoCtrl::SetData;
    virtual void SetData(float Damage, float speed, const glm::vec3& endPosition, float height, float detLen,
                         bool isOnceRay);
    void Function(int layerMask, IBulletEnemyView* view) override;
};

class BoomMonoCtrl : public GenericBulletMonoCtrl<ParabolicMover, CircleDetector> {
public:
    using GenericBulletMonoCtrl::SetData;
    virtual void SetData(float Damage, float speed, const glm::vec3& endPosition, float height, float radius);
    // Nothing is found in flight: one look where it lands, then the end.
    void OnUpdate() override;
};

class FireMonoCtrl : public GenericBulletMonoCtrl<NoneMover, LineDetector> {
public:
    using GenericBulletMonoCtrl::SetData;
    virtual void SetData(float Damage, float speed, float startOffset, const glm::vec3& endPosition, float detLen);
};

class PoiMonoCtrl : public GenericBulletMonoCtrl<NoneMover, CircleDetector> {
public:
    float space = 0;     // seconds between strikes
    float duration = 0;  // seconds the cloud stands
    float timeSpace = 0;
    float timeDuration = 0;

    using GenericBulletMonoCtrl::SetData;
    virtual void SetData(float Damage, float speed, const glm::vec3& endPosition, float radius, float space,
                         float duration);
    // The first strike comes once `space` seconds have gathered, the excess
    // carrying over to the next; every target inside is struck each time.
    void OnUpdate() override;
};

}  // namespace Orvel
