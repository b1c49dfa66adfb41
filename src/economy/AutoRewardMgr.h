#pragma once
// The timed rewards' state: the fly-reward timer and the flags of the two
// boosts. Every 60 s of play without a fly reward on screen it sends
// ShowFlyReward, then waits for HideFlyReward before counting again. The
// flags tell the fly reward which boost not to offer; the reward windows set
// them and the main window's countdowns clear them. Nothing is saved: boosts
// and the timer restart with every run.

#include "core/Send.h"
#include "core/Singleton.h"
#include "refdata/Tuning.h"

class AutoRewardMgr : public Singleton<AutoRewardMgr> {
public:
    // Seconds of play between two fly rewards: 60 (Tuning).
    static float MaxShowFlyTime() { return CurrentTuning().flyIntervalSeconds; }

    bool IsShowFly() const { return m_isShowFly; }  // a fly reward is on screen
    float curShowFlyTime = 0;
    bool IsBoost = false;   // the double-speed boost runs
    bool IsDouble = false;  // the double-money boost runs

    void Init();
    // The fly-reward timer; once per frame from the main loop.
    void Update();
    // The next Update asks for a fly reward.
    void ToMax() { curShowFlyTime = MaxShowFlyTime(); }
    void Clear();

private:
    void OnHideFlyReward(const Args&);

    bool m_isShowFly = false;
    Subscriptions m_subscriptions;  // the bus, removed by Clear
};
