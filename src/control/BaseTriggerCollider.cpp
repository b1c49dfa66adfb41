/*
 * Turns a proxy's enter, exit and per-frame callbacks into overridable hooks. LoadModel must run
 * first, since it finds the proxy and binds the three callbacks to this object. Entry and exit set
 * IsPlayerIn, and the frame callback reads it to decide whether OnUpdata runs. The derived
 * triggers build on that flag: one fires on entry, one on a timer, and one starts a routine on
 * CoDelegator that spaces out its calls.
 */
#include "control/BaseTriggerCollider.h"

#include "Orvel/util/Util.h"
#include "core/CoDelegator.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "ui/base/TriggerProxy.h"

namespace {
// A burst that owns nothing but its action, so that it may outlive whoever started it.
Routine CallEvery(float step, int times, std::function<void()> action) {
    // The wait comes before each call, so the first action runs one step after the start, and a
    // count of zero or less runs none.
    for (int i = 0; i < times; ++i) {
        co_await WaitForSeconds{step};
        if (action) action();
    }
}
}  // namespace

BaseTriggerCollider::BaseTriggerCollider(std::string path) : TriggerPath(std::move(path)) {}

// The proxy outlives a trigger that is let go of, and must stop calling it.
BaseTriggerCollider::~BaseTriggerCollider() {
    if (TriggerProxyUpdate* proxy = triggerProxy.get()) {
        proxy->EnterAction = nullptr;
        proxy->ExitAction = nullptr;
        proxy->UpdateAction = nullptr;
    }
}

void BaseTriggerCollider::LoadModel(Node* objGo) {
    ObjGo = objGo;
    triggerProxy = Util::GetChildControl<TriggerProxyUpdate>(objGo, TriggerPath);
    // A presence left from an earlier model must not count for the new one.
    IsPlayerIn = false;
    TriggerProxyUpdate* proxy = triggerProxy.get();
    if (!proxy) {
        Log::Error("BaseTriggerCollider: " + (objGo ? objGo->name() : std::string("(no object)")) + " has no " +
                   "TriggerProxyUpdate at '" + TriggerPath + "'");
        return;
    }
    // These callbacks capture a bare this, which is why the destructor clears them.
    proxy->EnterAction = [this](Node* other) { OnTriggerEnter(other); };
    proxy->ExitAction = [this](Node* other) { OnTriggerExit(other); };
    proxy->UpdateAction = [this] { Step(); };
}

void BaseTriggerCollider::OnTriggerEnter(Node*) { IsPlayerIn = true; }
void BaseTriggerCollider::OnTriggerExit(Node*) { IsPlayerIn = false; }

void BaseTriggerCollider::Step() {
    if (IsPlayerIn) OnUpdata();
    OnAlwaysUpdata();
}

BaseSingleTrigger::BaseSingleTrigger(std::string path) : BaseTriggerCollider(std::move(path)) {}

void BaseSingleTrigger::OnTriggerEnter(Node*) {
    if (IsPlayerIn) return;
    IsPlayerIn = true;
    SingleTrigger();
}

BaseIntermitTrigger::BaseIntermitTrigger(float maxTime) : BaseIntermitTrigger("PlayerTrigger", maxTime) {}
BaseIntermitTrigger::BaseIntermitTrigger(std::string path, float maxTime)
    : BaseTriggerCollider(std::move(path)), MaxTime(maxTime) {}

void BaseIntermitTrigger::OnUpdata() {
    // The frame that brings nowTime up to MaxTime still returns; the hook fires on the next frame
    // inside, and the time beyond MaxTime is dropped.
    if (nowTime < MaxTime) {
        nowTime += Time::deltaTime();
        return;
    }
    SingleTrigger();
    nowTime = 0;
}

BaseMultipleTrigger::BaseMultipleTrigger() : BaseTriggerCollider("PlayerTrigger") {}
BaseMultipleTrigger::BaseMultipleTrigger(bool isContinuous, float continuousTime)
    : BaseMultipleTrigger("PlayerTrigger", InitTime, isContinuous, continuousTime) {}
BaseMultipleTrigger::BaseMultipleTrigger(float maxTime, bool isContinuous, float continuousTime)
    : BaseMultipleTrigger("PlayerTrigger", maxTime, isContinuous, continuousTime) {}
BaseMultipleTrigger::BaseMultipleTrigger(std::string path, float maxTime, bool isContinuous, float continuousTime)
    : BaseTriggerCollider(std::move(path)),
      MaxTime(maxTime),
      ContinuousTime(continuousTime),
      IsContinuous(isContinuous) {}

// The stored burst calls back into this trigger.
BaseMultipleTrigger::~BaseMultipleTrigger() { StopTrigger(); }

void BaseMultipleTrigger::OnTriggerEnter(Node*) {
    if (IsPlayerIn) return;
    IsPlayerIn = true;
    // Runs before the burst starts, so GetTimes can depend on what this hook sets up.
    OnPlayerIn();
    SingleTrigger();
}

void BaseMultipleTrigger::OnTriggerExit(Node*) {
    if (!IsPlayerIn) return;
    IsPlayerIn = false;
    OnPlayerOut();
    StopTrigger();
}

void BaseMultipleTrigger::OnUpdata() {
    if (!IsContinuous) return;
    if (nowTime < ContinuousTime) {
        nowTime += Time::deltaTime();
        return;
    }
    SingleTrigger();
    nowTime = 0;
}

float BaseMultipleTrigger::BurstStep(int times) const {
    if (times <= 0) return MiniTime;  // no call is spaced
    // With MaxTime 1 and MiniTime 0.1, 20 calls are 0.05 s apart, while 4 calls would be 0.25 s
    // apart and are held to 0.1.
    const float step = MaxTime / static_cast<float>(times);
    return step > MiniTime ? MiniTime : step;
}

void BaseMultipleTrigger::SingleTrigger() {
    // A continuous period that ends during a burst starts no second one.
    if (HaveCoCount) return;
    HaveCoCount = true;
    COCountDown = CoDelegator::Coroutine(Burst(GetTimes()));
}

void BaseMultipleTrigger::StopTrigger() {
    if (!COCountDown) return;
    CoDelegator::StopCoroutineEx(COCountDown);
    COCountDown = {};
    // A stopped burst never reaches its own reset of this flag, and left set it would block every
    // later burst.
    HaveCoCount = false;
}

void BaseMultipleTrigger::SingleTrigger(int times, std::function<void()> action) {
    // The action may run after this trigger is gone, so it must not depend on it.
    CoDelegator::Coroutine(CallEvery(BurstStep(times), times, std::move(action)));
}

Routine BaseMultipleTrigger::Burst(int times) {
    const float step = BurstStep(times);
    for (int i = 0; i < times; ++i) {
        co_await WaitForSeconds{step};
        MultipleTrigger();
    }
    HaveCoCount = false;
}
