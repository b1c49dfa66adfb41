/*
 * Holds the one process-wide clock, the system's until Install swaps it, and formats its time as a
 * UTC stamp.
 */
#include "platform/services/DeviceClock.h"

#include <ctime>

namespace {
std::unique_ptr<DeviceClock>& Installed() {
    static std::unique_ptr<DeviceClock> clock = std::make_unique<SystemDeviceClock>();
    return clock;
}
}  // namespace

const DeviceClock& DeviceClock::Current() { return *Installed(); }

std::string DeviceClock::UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(Current().UtcNow());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

void DeviceClock::Install(std::unique_ptr<DeviceClock> clock) {
    // The old clock is destroyed here, so references from Current must not be kept.
    Installed() = clock ? std::move(clock) : std::make_unique<SystemDeviceClock>();
}
