/*
 * Two nested captures show that a line goes to both while both live, and that the outer one goes
 * on collecting after the inner is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/services/Log.h"

TEST(LogTest, CapturesSeeEveryLineWithItsLevelWhileAlive) {
    Log::Info("before");
    LogCapture outer;
    {
        LogCapture inner;
        Log::Warning("both");
        EXPECT_EQ(inner.Lines(), (std::vector<LogLine>{{LogLevel::Warning, "both"}}));
    }
    Log::Error("outer only");
    EXPECT_EQ(outer.Lines(), (std::vector<LogLine>{{LogLevel::Warning, "both"}, {LogLevel::Error, "outer only"}}));
    EXPECT_EQ(outer.Texts(LogLevel::Error), std::vector<std::string>{"outer only"});
}
