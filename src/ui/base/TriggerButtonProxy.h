#pragma once
// Relays the pointer going down on, or coming over, its node's physics
// collider (seen through the first active camera) to assignable actions.
// A touch whose first finger is over a UI element reaches the UI alone; with
// the mouse the actions always run.

#include <functional>

#include "platform/scene/Component.h"

class TriggerButtonProxy : public Component {
public:
    std::function<void()> MouseDownAction;
    std::function<void()> MouseEnterAction;

protected:
    void Update() override;

private:
    // Whether the collider nearest under the pointer is on this node.
    bool PointerOnCollider() const;
    static bool FirstTouchOverUi();

    bool m_hovered = false;
};
