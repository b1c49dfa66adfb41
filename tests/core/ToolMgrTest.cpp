/*
 * Checks the helper functions for delayed calls, integer interpolation, inclusive random ranges
 * and the rating request. The delay tests need the engine fixture because game time advances only
 * through Frames; the others call the static functions directly and compare results or log lines.
 */
#include <climits>

#include "core/ToolMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Time.h"
#include "support/EngineFixture.h"

namespace {
using ToolMgrTest = EngineFixture;

TEST_F(ToolMgrTest, DelayCallBackCallsOnceAfterTheDelayInGameTime) {
    int calls = 0;
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f);
    // A null callback is accepted, and the frames that follow carry its delay past the end without
    // a crash.
    ToolMgr::DelayCallBack(nullptr, 0.5f);
    // The 0.5 s delay falls due on the 30th default frame, so 29 frames must not be enough.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1) << "at " << Time::time();
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ToolMgrTest, DelayedCallsOutliveTheNodeThatAskedForThem) {
    int calls = 0;
    Node* asker = Node::Create("Window");
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.1f);
    asker->Destroy();
    Frames(10);
    EXPECT_EQ(calls, 1);
}

// The fraction is clamped to 0..1, and the scaled difference is truncated before it is added to
// the start. Going from 100 to 0 at 0.257 thus gives 75, where truncating the final 74.3 would
// give 74.
TEST(ToolMgrLerp, ClampsAndTruncatesTowardsZero) {
    const struct {
        int a, b;
        float t;
        int expected;
    } cases[] = {
        {0, 100, -1, 0},    {0, 100, 0, 0},   {0, 100, 0.257f, 25},
        {0, 100, 1, 100},   {0, 100, 2, 100}, {100, 0, 0.257f, 75},  // 100 + (-25.7 truncated to -25)
        {-10, 10, 0.5f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolMgr::Lerp(c.a, c.b, c.t), c.expected) << c.a << ".." << c.b << " at " << c.t;
}

TEST(ToolMgrRange, RangeWithMaxIncludesBothEnds) {
    // The ranges that end at the largest int have no max + 1 to draw below.
    const struct {
        int min, max;
    } cases[] = {
        {3, 5},
        {-2, 0},
        {INT_MAX - 2, INT_MAX},
        {INT_MIN, INT_MIN + 2},
    };
    // A fixed seed makes the draws repeatable. With three values per range, 1000 draws are ample
    // to meet both ends.
    Random::Seed(7);
    for (const auto& c : cases) {
        bool sawMin = false, sawMax = false;
        for (int i = 0; i < 1000; ++i) {
            const int v = ToolMgr::RangeWithMax(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LE(v, c.max) << c.min << ".." << c.max;
            sawMin |= v == c.min;
            sawMax |= v == c.max;
        }
        EXPECT_TRUE(sawMin && sawMax) << c.min << ".." << c.max;
    }
    EXPECT_EQ(ToolMgr::RangeWithMax(4, 4), 4);
    EXPECT_EQ(ToolMgr::RangeWithMax(INT_MAX, INT_MAX), INT_MAX);
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^32 values, a count that does not fit in a 32-bit int.
        const int v = ToolMgr::RangeWithMax(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive) << "the whole int range";
}
}  // namespace

namespace {
TEST(ToolMgrRate, AsksTheStoreThroughTheNativeBridgeAndLogsIt) {
    LogCapture log;
    ToolMgr::ShowRate();
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"NativeBridge: no native StoreReview.ShowRate on this platform", "Show Rate"}));
}
}  // namespace
