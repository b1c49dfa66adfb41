/*
 * Checks the time stamp in both units against a clock set by hand, with the seconds rounded and
 * not cut off.
 */
#include <gtest/gtest.h>

#include "managers/TimeMgr.h"
#include "platform/services/DeviceClock.h"

namespace {
TEST(TimeMgrTest, TimeStampInSecondsOrMillisecondsRoundedToTheNearest) {
    using namespace std::chrono;
    const struct {
        milliseconds at;
        int64_t seconds;
        int64_t millis;
    } cases[] = {
        {30s, 30, 30000},
        {milliseconds(30499), 30, 30499},
        {milliseconds(30500), 30, 30500},  // halves go to the even second
        {milliseconds(31500), 32, 31500},
    };
    for (const auto& c : cases) {
        // The time point is counted from the clock's epoch, so the expected stamps equal the
        // case's own offset: 31500 ms gives 32 or 31500.
        DeviceClock::Install(std::make_unique<ManualDeviceClock>(system_clock::time_point(c.at)));
        EXPECT_EQ(TimeMgr::GetTimeStamp(true), c.seconds);
        EXPECT_EQ(TimeMgr::GetTimeStamp(false), c.millis);
    }
    DeviceClock::Install(nullptr);
}
}  // namespace
