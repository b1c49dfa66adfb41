#pragma once
// The game's reference tables.

#include "refdata/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // Loads "shop" and then "units", synchronously; the money text needs "units".
    void InitBasic();
};
