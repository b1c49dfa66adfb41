#pragma once
// Spins its node about its own local axes; the excavators set `speed` on
// their weapon parts. A spinner without a collider below it is only seen
// (Component::DeclarePresentation), and stands still while visuals are off.

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

class RotateProxy : public Component {
public:
    glm::vec3 speed{0};  // degrees per second about local x, y, z

protected:
    void Start() override;
    void Update() override;
};

namespace Orvel {
// The framework's twin behaves the same.
using RotateProxy = ::RotateProxy;
}  // namespace Orvel
