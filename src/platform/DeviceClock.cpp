/*
 * Owns the process's current device clock, created as the system clock on first use.
 */
#include "platform/DeviceClock.h"

namespace {
std::unique_ptr<DeviceClock>& Installed() {
    static std::unique_ptr<DeviceClock> clock = std::make_unique<SystemDeviceClock>();
    return clock;
}
}  // namespace

const DeviceClock& DeviceClock::Current() { return *Installed(); }

// Frees the previous clock, so a reference kept from Current() dangles; null puts a new system
// clock in place.
void DeviceClock::Install(std::unique_ptr<DeviceClock> clock) {
    Installed() = clock ? std::move(clock) : std::make_unique<SystemDeviceClock>();
}
