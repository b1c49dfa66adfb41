#pragma once
// The muzzle of a shooter: where the bullets it launches start.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"

namespace Orvel {

class ShootMonoCtrl : public Component {
public:
    Ref<Node> Shoot;
};

}  // namespace Orvel
