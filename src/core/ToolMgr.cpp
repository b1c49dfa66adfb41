#include "core/ToolMgr.h"

#include <chrono>

#include "core/CoDelegator.h"
#include "platform/DeviceClock.h"
#include "platform/Random.h"

namespace {
Routine DelayThenCall(std::function<void()> callBack, float delayTime) {
    co_await WaitForSeconds{delayTime};
    if (callBack) callBack();
}
}  // namespace

void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
    CoDelegator::Coroutine(DelayThenCall(std::move(callBack), delayTime));
}

int ToolMgr::RangeWithMax(int min, int max) { return Random::Range(min, max + 1); }

int ToolMgr::Lerp(int a, int b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return a + static_cast<int>(static_cast<float>(b - a) * t);
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const auto sinceEpoch = DeviceClock::Current().UtcNow().time_since_epoch();
    if (bflag) return std::chrono::round<std::chrono::seconds>(sinceEpoch).count();
    return std::chrono::round<std::chrono::milliseconds>(sinceEpoch).count();
}
