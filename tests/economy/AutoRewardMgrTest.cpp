/*
 * Checks the timer that asks for a fly reward after a minute of counting. Play steps the engine
 * and then calls Update, so Update sees the time of the frame just stepped. At 60 seconds the
 * manager sends ShowFlyReward, then stops counting until HideFlyReward arrives.
 */
#include "economy/AutoRewardMgr.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {
struct FlyRecorder : BusRecorder {
    FlyRecorder() : BusRecorder({SendType::ShowFlyReward}) {}
    int shown() const { return Count(SendType::ShowFlyReward); }
};

class AutoRewardMgrTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Mgr().Init();
    }
    static AutoRewardMgr& Mgr() { return AutoRewardMgr::Instance(); }
    // A quarter second adds up exactly in single precision.
    static void Play(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            Engine::Step(dt);
            Mgr().Update();
        }
    }
};

TEST_F(AutoRewardMgrTest, AsksForOneFlyRewardPerMinuteWhileNoneShows) {
    FlyRecorder fly;
    // 239 quarter seconds make 59.75 and the next frame makes 60. The later 480 frames are two
    // minutes that must not count, so the hide begins a full new minute.
    Play(239);
    EXPECT_EQ(fly.shown(), 0);
    Play(1);
    EXPECT_EQ(fly.shown(), 1);
    EXPECT_TRUE(Mgr().IsShowFly());
    Play(480);
    EXPECT_EQ(fly.shown(), 1) << "waits for the reward to go";
    Send::SendMsg(SendType::HideFlyReward);
    Play(239);
    EXPECT_EQ(fly.shown(), 1);
    Play(1);
    EXPECT_EQ(fly.shown(), 2);
}

TEST_F(AutoRewardMgrTest, ALongFrameOverTheMinuteDropsTheExcess) {
    FlyRecorder fly;
    // 59.9 + 1.1 is 61, and the second beyond the minute is not carried over.
    Mgr().curShowFlyTime = 59.9f;
    Play(1, 1.1f);
    EXPECT_EQ(fly.shown(), 1);
    EXPECT_EQ(Mgr().curShowFlyTime, 0);
}

TEST_F(AutoRewardMgrTest, AHideWhileCountingChangesOnlyTheFlag) {
    Play(40);
    const float counted = Mgr().curShowFlyTime;
    Send::SendMsg(SendType::HideFlyReward);
    EXPECT_FALSE(Mgr().IsShowFly());
    EXPECT_EQ(Mgr().curShowFlyTime, counted);
}
}  // namespace
