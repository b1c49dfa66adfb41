#include "core/ToolMgr.h"

#include <climits>

#include "core/CoDelegator.h"
#include "platform/services/Log.h"
#include "platform/services/NativeBridge.h"
#include "platform/services/Random.h"

namespace {
Routine DelayThenCall(std::function<void()> callBack, float delayTime) {
    co_await WaitForSeconds{delayTime};
    if (callBack) callBack();
}
}  // namespace

void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
    CoDelegator::Coroutine(DelayThenCall(std::move(callBack), delayTime));
}

int ToolMgr::RangeWithMax(int min, int max) {
    if (max < INT_MAX) return Random::Range(min, max + 1);
    // max + 1 has no int value: shift the range down by one instead, and
    // build the whole int range from two 16-bit halves.
    if (min > INT_MIN) return Random::Range(min - 1, max) + 1;
    const auto high = static_cast<uint32_t>(Random::Range(0, 1 << 16));
    const auto low = static_cast<uint32_t>(Random::Range(0, 1 << 16));
    return static_cast<int>(high << 16 | low);
}

int ToolMgr::Lerp(int a, int b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    return a + static_cast<int>(static_cast<float>(b - a) * t);
}

void ToolMgr::ShowRate() {
    NativeBridge::CallStatic("StoreReview", "ShowRate");
    Log::Info("Show Rate");
}
