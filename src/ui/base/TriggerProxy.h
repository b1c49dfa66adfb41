#pragma once
// Relays bodies entering and leaving the trigger volume of its node to
// assignable actions; the argument is the node of the other body's collider.
// TriggerProxyUpdate adds an action run every frame while its node is active.

#include <functional>

#include "platform/scene/Component.h"

class Node;

class TriggerProxy : public Component {
public:
    std::function<void(Node*)> EnterAction;
    std::function<void(Node*)> ExitAction;

protected:
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};

class TriggerProxyUpdate : public TriggerProxy {
public:
    std::function<void()> UpdateAction;

protected:
    void Update() override;
};
