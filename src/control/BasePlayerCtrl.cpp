/*
 * Filters animator calls through a small memory of what was sent last, which OnStart clears when
 * the component starts and whenever SetActive is called.
 */
#include "control/BasePlayerCtrl.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"

void BasePlayerCtrl::Awake() {
    if (!ani) ani = node()->GetComponentInChildren<Animator>(true);
}

void BasePlayerCtrl::OnStart() {
    LastTrigger.clear();
    IsCarry = false;
    strNamenow.clear();
    floatnow = 0;
}

void BasePlayerCtrl::SetActive(bool active) {
    node()->SetActive(active);
    OnStart();
}

void BasePlayerCtrl::SetTrigger(const std::string& trigger) {
    if (Animator* animator = ani.get()) {
        // An animator trigger stays set until a transition consumes it, so an unused earlier one
        // could otherwise fire later.
        if (!LastTrigger.empty()) animator->ResetTrigger(LastTrigger);
        animator->SetTrigger(trigger);
    }
    LastTrigger = trigger;
}

void BasePlayerCtrl::SetFloat(const std::string& strName, float floatValue) {
    // One name and value pair is remembered; a call with another name replaces it.
    if (strName == strNamenow && floatValue == floatnow) return;
    strNamenow = strName;
    floatnow = floatValue;
    if (Animator* animator = ani.get()) animator->SetFloat(strName, floatValue);
}

void BasePlayerCtrl::SetCarry(bool active) {
    if (active == IsCarry) return;
    IsCarry = active;
    if (Animator* animator = ani.get()) animator->SetBool("Carry", active);
}
