#pragma once
// The framework's daily sign-in: the days since the last sign-in and one
// entry per row of the "sign" table, which the game never loads.

#include <vector>

#include "core/Singleton.h"
#include "refdata/RefSign.h"

class SignMgr : public Singleton<SignMgr> {
public:
    int days = 0;                // whole UTC days since "LastSignedTime"
    std::vector<RefSign> signs;  // in day order

    // "LastSignedTime" is a "yyyy-MM-dd" date; absent, it is yesterday. A
    // text that is no date counts as yesterday too, with a warning.
    void Init();
};
