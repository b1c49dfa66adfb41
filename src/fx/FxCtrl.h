#pragma once
// The component on every effect template: plays and stops the template's
// particle systems, and runs the routines that give an effect its lifetime.
//
//   CoDelegator::Coroutine(fx->OnPlayToEnd(3, [node] { ObjectPool::Instance().Recycle(node, false); }));
//
// Lifetime routines are meant for the global runner, not the effect: handing
// the effect back deactivates it, which would stop a routine it owned.

#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

class ParticleSystem;
class RichText;

class FxCtrl : public Component {
public:
    std::vector<Ref<ParticleSystem>> particleSystems;  // set by the template
    RoutineHandle COCountDown;                         // the running countdown, if any

    // Shows the effect and plays each particle system, showing its node first;
    // with reduced motion (Motion::reduced) the particles stay hidden.
    void OnPlay();
    // Hides the effect and stops each particle system, then hides its node.
    void OnStop();
    // OnPlay; wait `time` s; `action`; OnStop.
    Routine OnPlayToEnd(float time, std::function<void()> action);
    // OnPlay; wait a frame; `midAct`; wait `time` s; `endAct`; OnStop.
    Routine OnPlayToEnd(float time, std::function<void()> midAct, std::function<void()> endAct);
    // OnPlay now and OnStop after `time` s.
    void OnPlayToEnd(float time);

    // Runs `callBack` after `delayTime` s on a routine of this effect, which
    // stops with it; the handle is kept in COCountDown until then.
    RoutineHandle StartCoutDown(std::function<void()> callBack, float delayTime);
    void StopCoutDown();
    void OnPlayerEndEarly() { StopCoutDown(); }

private:
    Routine CountDown(std::function<void()> callBack, float delayTime);
};

// A number effect whose label stands in the world (the income text).
class FxCtrl_TextPro : public FxCtrl {
public:
    Ref<RichText> text;
};

// A number effect whose label sits on a canvas.
class FxCtrl_TextProUI : public FxCtrl {
public:
    Ref<RichText> text;
};
