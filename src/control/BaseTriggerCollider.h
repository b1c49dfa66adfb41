#pragma once
// Trigger zones of the framework: a scene object's child (by default
// "PlayerTrigger") carries a trigger volume and a TriggerProxyUpdate, and a
// plain object here turns a body's presence in that volume into calls of
// overridable hooks. Which bodies can enter is the volume's layers' business.
//
//   BaseSingleTrigger     SingleTrigger() once per entry
//   BaseIntermitTrigger   SingleTrigger() every MaxTime seconds while a body is inside
//   BaseMultipleTrigger   a burst of GetTimes() MultipleTrigger() calls on each entry
//                         (and, IsContinuous, every ContinuousTime seconds inside);
//                         leaving stops the burst
//
// Presence is one flag, not a count: a second body entering fires nothing,
// and the first one leaving clears it.

#include <functional>
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

class Node;
class TriggerProxyUpdate;

class BaseTriggerCollider : public Lifetime {
public:
    Ref<Node> ObjGo;
    Ref<TriggerProxyUpdate> triggerProxy;
    bool IsPlayerIn = false;
    std::string TriggerPath;

    explicit BaseTriggerCollider(std::string TriggerPath);
    virtual ~BaseTriggerCollider();

    // Attaches to the TriggerProxyUpdate at TriggerPath under ObjGo (an error when there is none).
    virtual void LoadModel(Node* ObjGo);
    virtual void OnTriggerEnter(Node* other);
    virtual void OnTriggerExit(Node* other);
    // Each frame while a body is inside.
    virtual void OnUpdata() {}
    // Each frame, inside or not.
    virtual void OnAlwaysUpdata() {}

private:
    void Step();
};

class BaseSingleTrigger : public BaseTriggerCollider {
public:
    explicit BaseSingleTrigger(std::string TriggerPath = "PlayerTrigger");

    void OnTriggerEnter(Node* other) override;
    virtual void SingleTrigger() {}
};

class BaseIntermitTrigger : public BaseTriggerCollider {
public:
    static constexpr float InitTime = 0.1f;
    float MaxTime;
    float nowTime = 0;  // carried over between stays

    explicit BaseIntermitTrigger(float MaxTime);
    BaseIntermitTrigger(std::string TriggerPath, float MaxTime);

    void OnUpdata() override;
    virtual void SingleTrigger() {}
};

class BaseMultipleTrigger : public BaseTriggerCollider {
public:
    static constexpr float InitTime = 1.0f;
    static constexpr float InitContinuousTime = 1.0f;
    float MiniTime = 0.1f;  // the widest spacing of a burst's calls
    float MaxTime = InitTime;
    float ContinuousTime = InitContinuousTime;
    float nowTime = 0;  // carried over between stays
    bool IsContinuous = false;
    RoutineHandle COCountDown;
    bool HaveCoCount = false;

    BaseMultipleTrigger();
    BaseMultipleTrigger(bool IsContinuous, float ContinuousTime);
    BaseMultipleTrigger(float MaxTime, bool IsContinuous, float ContinuousTime);
    BaseMultipleTrigger(std::string TriggerPath, float MaxTime, bool IsContinuous, float ContinuousTime);
    ~BaseMultipleTrigger() override;

    void OnTriggerEnter(Node* other) override;
    void OnTriggerExit(Node* other) override;
    void OnUpdata() override;

    virtual void OnPlayerIn() {}
    virtual void OnPlayerOut() {}
    // The number of calls in a burst.
    virtual int GetTimes() { return 0; }
    // One call of a burst.
    virtual void MultipleTrigger() {}

    // Starts the stored burst unless one runs.
    void SingleTrigger();
    void StopTrigger();
    // A burst of `times` calls of `action` of its own: not stored, not stopped by leaving.
    void SingleTrigger(int times, std::function<void()> action);

    // The spacing of a burst of `times` calls: MaxTime shared out, but never wider than MiniTime.
    float BurstStep(int times) const;

private:
    Routine Burst(int times);
};
