#pragma once
// Music and vibration switches of the framework; the game never reads them.

#include "core/Singleton.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init() {}
};
