#pragma once
// The arena's three trigger pads, one of each kind of the control kit, each
// answering the walker with a show of its own:
//   FlashPad  flashes once on every entry
//   TickPad   ticks (its gold cube hops) every second while the walker stands on it
//   BurstPad  throws a burst of five sparks on entry, and again every two seconds on it

#include "control/BaseTriggerCollider.h"

class FlashPad : public BaseSingleTrigger {
public:
    int calls = 0;
    void SingleTrigger() override;
};

class TickPad : public BaseIntermitTrigger {
public:
    static constexpr float kInterval = 1;
    int calls = 0;
    TickPad() : BaseIntermitTrigger(kInterval) {}
    void SingleTrigger() override;
};

class BurstPad : public BaseMultipleTrigger {
public:
    static constexpr int kSparks = 5;
    static constexpr float kRepeat = 2;
    int calls = 0;
    BurstPad() : BaseMultipleTrigger(InitTime, true, kRepeat) {}
    int GetTimes() override { return kSparks; }
    void MultipleTrigger() override;
};
