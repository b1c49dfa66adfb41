#pragma once
// The demonstration's bullets: each registers under its kind, wears a
// half-size cube while it flies and logs every hit. The character's bullets
// look for enemies and hurt the ones they hit; the enemy's arrow looks for
// the character.

#include <string>

#include "BulletStateMgr.h"
#include "Orvel/combat/Bullets.h"
#include "platform/scene/Object.h"

template <class Base, BulletState Kind>
class DemoBullet : public Base {
public:
    // Armed: in use, and seen.
    void AddToMgr() override;
    // Ended: free; its look hides with the node until the bullet is armed again.
    void ClearToMgr() override;
    void Function(int layerMask, Orvel::IBulletEnemyView* view) override;

protected:
    void Awake() override;

private:
    Ref<Node> m_look;
};

using CharArrowMonoCtrl = DemoBullet<Orvel::ArrowMonoCtrl, BulletState::CharArrow>;
using EnemyArrowMonoCtrl = DemoBullet<Orvel::ArrowMonoCtrl, BulletState::EnemyArrow>;
using CharFireMonoCtrl = DemoBullet<Orvel::FireMonoCtrl, BulletState::CharFire>;
using CharPoiMonoCtrl = DemoBullet<Orvel::PoiMonoCtrl, BulletState::CharPoi>;
