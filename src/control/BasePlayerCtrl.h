#pragma once
// The character's animator wrapper. It remembers what it last sent, so that
// a controller which sets the same float every frame reaches the animator
// only when the value changes, and a new trigger clears the one before it.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Animator;

class BasePlayerCtrl : public Component {
public:
    Ref<Animator> ani;  // the character's animator; the first one at or below the node when not set
    std::string LastTrigger;
    bool IsCarry = false;
    std::string strNamenow;
    float floatnow = 0;

    // Forgets what was sent, so that the next call of each kind reaches the animator.
    virtual void OnStart();
    // Shows or hides the character; either way the animator starts afresh.
    void SetActive(bool active);
    void SetTrigger(const std::string& trigger);
    void SetFloat(const std::string& strName, float floatValue);
    virtual void SetCarry(bool active);

protected:
    void Awake() override;
    void Start() override { OnStart(); }
};
