#pragma once
// The framework's battle template; the game never starts a battle.

#include "core/Singleton.h"

class BattleMgr : public Singleton<BattleMgr> {
public:
    void Init() {}
    void StartBattle() {}
};
