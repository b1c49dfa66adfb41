#pragma once
// The demonstration's bullets by kind, and their keeper. The factory makes
// the four kinds of the demonstration and nothing for any other value.

#include "Orvel/combat/BulletMgr.h"
#include "platform/services/EnumNames.h"

enum class BulletState : int { CharArrow = 0, EnemyArrow = 1, CharFire = 2, CharPoi = 3 };
EnumNames<BulletState> EnumNamesOf(BulletState);

class BulletStateMgr : public Orvel::BulletMgr<BulletState, BulletStateMgr> {
public:
    Orvel::IBulletMonoCtrl* CreateView(Node* ObjGo, BulletState state) override;
};
