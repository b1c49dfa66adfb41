/*
 * Shows and hides an effect together with its particle systems and times how long it lasts. The
 * timed plays hold a Ref to the effect across the wait, as it may be gone by the end. The
 * countdown is separate: it runs on a routine tied to the effect, with its handle kept in
 * COCountDown.
 */
#include "fx/FxCtrl.h"

#include "core/ToolMgr.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/services/Motion.h"

void FxCtrl::OnPlay() {
    node()->SetActive(true);
    // The particles are only seen, and a player who asked for reduced motion sees none.
    for (const Ref<ParticleSystem>& ps : particleSystems) {
        if (!ps) continue;
        if (Motion::reduced()) {
            ps->Stop();
            // A system on the effect's own node must not switch that node off, or the whole effect
            // would vanish.
            if (ps->node() != node()) ps->node()->SetActive(false);
            continue;
        }
        ps->node()->SetActive(true);
        ps->Play();
    }
}

void FxCtrl::OnStop() {
    node()->SetActive(false);
    for (const Ref<ParticleSystem>& ps : particleSystems) {
        if (!ps) continue;
        ps->Stop();
        ps->node()->SetActive(false);
    }
}

Routine FxCtrl::OnPlayToEnd(float time, std::function<void()> action) {
    // The effect may go with a parent destroyed while it waits.
    Ref<FxCtrl> self(this);
    OnPlay();
    co_await WaitForSeconds{time};
    // Runs even when the effect is gone, and may itself destroy it, so self is tested only
    // afterwards.
    if (action) action();
    if (self) OnStop();
}

Routine FxCtrl::OnPlayToEnd(float time, std::function<void()> midAct, std::function<void()> endAct) {
    Ref<FxCtrl> self(this);
    OnPlay();
    co_await NextFrame{};
    if (midAct) midAct();
    co_await WaitForSeconds{time};
    if (endAct) endAct();
    if (self) OnStop();
}

void FxCtrl::OnPlayToEnd(float time) {
    OnPlay();
    Ref<FxCtrl> self(this);
    // The Ref is captured by value because this function returns before the delay ends.
    ToolMgr::DelayCallBack(
        [self] {
            if (self) self->OnStop();
        },
        time);
}

RoutineHandle FxCtrl::StartCoutDown(std::function<void()> callBack, float delayTime) {
    COCountDown = RoutineRunner::Current().Start(CountDown(std::move(callBack), delayTime), {}, this);
    return COCountDown;
}

Routine FxCtrl::CountDown(std::function<void()> callBack, float delayTime) {
    co_await WaitForSeconds{delayTime};
    // Cleared first: a callback that starts the next countdown keeps its handle.
    COCountDown = {};
    if (callBack) callBack();
}

void FxCtrl::StopCoutDown() {
    // The handle is empty when no countdown runs, so a repeated stop does nothing.
    if (!COCountDown) return;
    RoutineRunner::Current().Stop(COCountDown);
    COCountDown = {};
}
