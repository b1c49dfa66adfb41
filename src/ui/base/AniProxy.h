#pragma once
// Relays the events of an animation on its node (which call AniTrigger) to
// an assignable action.

#include <functional>
#include <string>

#include "platform/scene/Component.h"

class AniProxy : public Component {
public:
    std::function<void(const std::string&)> AniAction;

    void AniTrigger(const std::string& str);
};
