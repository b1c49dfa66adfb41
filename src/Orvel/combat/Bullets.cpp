/*
 * Arms each kind of bullet and decides how its flight ends. The mover and detector are built
 * before the base SetData call, because that call registers the bullet and shows its node. From
 * then on a frame runs from OnUpdate through the detector's colliders to RayGet, GetCollider and
 * Function. BoomMonoCtrl and PoiMonoCtrl put their own timing in OnUpdate but still pass what they
 * find to RayGet.
 */
#include "Orvel/combat/Bullets.h"

#include "platform/services/Time.h"

namespace Orvel {

// The node must already stand at its starting point, because both constructors read its position
// to fix their aim.
void BulletMonoCtrl::SetData(float Damage_, float speed, const glm::vec3& endPosition, float detLen, bool isOnceRay_) {
    movable = std::make_unique<TranslateMover>(node(), speed, endPosition);
    rayDetector = std::make_unique<LineDetector>(node(), detLen, endPosition, layerMaskEnemy);
    GenericBulletMonoCtrl::SetData(Damage_, isOnceRay_);
}

void BulletMonoCtrl::Function(int /*layerMask*/, IBulletEnemyView* /*view*/) {
    if (isOnceRay) ClearData();
}

// The type of the last argument picks the overload: an int comes here, a bool arms through the
// inherited SetData.
void BulletReBoundMonoCtrl::SetData(float Damage_, float speed, const glm::vec3& endPosition, float detLen,
                                    int reboundTimesMax_) {
    reboundTimesMax = reboundTimesMax_;
    BulletMonoCtrl::SetData(Damage_, speed, endPosition, detLen, false);
    reboundTimes = 0;
}

void BulletReBoundMonoCtrl::Function(int /*layerMask*/, IBulletEnemyView* /*view*/) {
    if (isOnceRay) ClearData();
    // With reboundTimesMax at 2, the first two hits turn the bullet and the third ends it.
    if (reboundTimes < reboundTimesMax) {
        ++reboundTimes;
        Search();
    } else {
        ClearData();
    }
}

void BulletReBoundMonoCtrl::Search() { movable->SetTargetPosition({0, 0, 0}); }

void ArrowMonoCtrl::SetData(float Damage_, float speed, const glm::vec3& endPosition, float height, float detLen,
                            bool isOnceRay_) {
    movable = std::make_unique<ParabolicMover>(node(), speed, endPosition, height);
    rayDetector = std::make_unique<LineDetector>(node(), detLen, endPosition, layerMaskEnemy);
    GenericBulletMonoCtrl::SetData(Damage_, isOnceRay_);
}

void ArrowMonoCtrl::Function(int /*layerMask*/, IBulletEnemyView* /*view*/) {
    if (isOnceRay) ClearData();
}

void BoomMonoCtrl::SetData(float Damage_, float speed, const glm::vec3& endPosition, float height, float radius) {
    movable = std::make_unique<ParabolicMover>(node(), speed, endPosition, height);
    rayDetector = std::make_unique<CircleDetector>(node(), radius, layerMaskEnemy);
    GenericBulletMonoCtrl::SetData(Damage_, false);
}

void BoomMonoCtrl::OnUpdate() {
    if (!HasFlight() || !movable->OnUpdate()) return;
    // The look comes before ClearData, so Function runs while the bullet is still registered and
    // its node shown.
    RayGet(rayDetector->CheckRay());
    ClearData();
}

void FireMonoCtrl::SetData(float Damage_, float speed, float startOffset, const glm::vec3& endPosition, float detLen) {
    movable = std::make_unique<NoneMover>(node(), speed, endPosition);
    rayDetector = std::make_unique<LineDetector>(node(), detLen, startOffset, endPosition, layerMaskEnemy);
    GenericBulletMonoCtrl::SetData(Damage_, true);
}

void PoiMonoCtrl::SetData(float Damage_, float speed, const glm::vec3& endPosition, float radius, float space_,
                          float duration_) {
    space = space_;
    duration = duration_;
    movable = std::make_unique<NoneMover>(node(), speed, endPosition);
    rayDetector = std::make_unique<CircleDetector>(node(), radius, layerMaskEnemy);
    GenericBulletMonoCtrl::SetData(Damage_, false);
    timeSpace = 0;
    timeDuration = 0;
}

void PoiMonoCtrl::OnUpdate() {
    if (!HasFlight()) return;
    // A frame either gathers time or strikes. With space at 0.5 and frames of 0.2 seconds the
    // timer reads 0.2, 0.4, 0.6; the fourth frame strikes and leaves 0.1. A space of 0 strikes on
    // every frame.
    if (timeSpace < space) {
        timeSpace += Time::deltaTime();
    } else {
        RayGet(rayDetector->CheckRay());
        timeSpace -= space;
    }
    if (timeDuration < duration) {
        timeDuration += Time::deltaTime();
    } else {
        ClearData();
        timeSpace = 0;
        timeDuration = 0;
    }
}

}  // namespace Orvel
