/*
 * Turns the device clock into a whole number: 1.6 seconds after the epoch gives 2 or 1600.
 */
#include "managers/TimeMgr.h"

#include <chrono>

#include "platform/services/DeviceClock.h"

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const auto sinceEpoch = DeviceClock::Current().UtcNow().time_since_epoch();
    if (bflag) return std::chrono::round<std::chrono::seconds>(sinceEpoch).count();
    return std::chrono::round<std::chrono::milliseconds>(sinceEpoch).count();
}
