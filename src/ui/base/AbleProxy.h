#pragma once
// Relays its node becoming enabled or disabled to assignable actions.

#include <functional>

#include "platform/scene/Component.h"

class AbleProxy : public Component {
public:
    std::function<void()> EnableAction;
    std::function<void()> DisableAction;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
