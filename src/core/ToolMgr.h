#pragma once
// Small shared tools: the delayed call, a random integer, integer lerp, and
// the store's rating dialog.

#include <functional>

#include "core/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
public:
    // Calls `callBack` once after `delayTime` seconds of game time; a null one is never called.
    static void DelayCallBack(std::function<void()> callBack, float delayTime);
    // A uniformly random integer in [min, max], both included.
    static int RangeWithMax(int min, int max);
    // a when t <= 0, b when t >= 1, else a + (b - a) * t truncated towards zero.
    static int Lerp(int a, int b, float t);
    // Asks the platform's store for its rating dialog; nothing comes back.
    static void ShowRate();
};
