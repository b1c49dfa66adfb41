#pragma once
// The device clock's time stamp; the rest of the framework's time manager is
// never used by the game.

#include <cstdint>

#include "core/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
public:
    // Time since 1970-01-01 00:00 UTC by the device clock, in seconds when
    // `bflag` is true and in milliseconds when false, rounded to the nearest unit.
    static int64_t GetTimeStamp(bool bflag);
};
