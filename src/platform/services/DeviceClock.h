#pragma once
// The device's wall clock (UTC), injectable so that tests and the headless
// driver can hold time still or shift it.

#include <chrono>
#include <memory>
#include <string>

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~DeviceClock() = default;
    virtual TimePoint UtcNow() const = 0;

    static const DeviceClock& Current();
    // The current clock's time as "20260304T050600Z", for names of kept copies.
    static std::string UtcStamp();
    // Replaces the clock; null restores the system clock.
    static void Install(std::unique_ptr<DeviceClock> clock);
};

class SystemDeviceClock final : public DeviceClock {
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that moves only when told to.
class ManualDeviceClock final : public DeviceClock {
public:
    explicit ManualDeviceClock(TimePoint now) : m_now(now) {}
    TimePoint UtcNow() const override { return m_now; }
    void Set(TimePoint now) { m_now = now; }
    void Advance(std::chrono::milliseconds by) { m_now += by; }

private:
    TimePoint m_now;
};
