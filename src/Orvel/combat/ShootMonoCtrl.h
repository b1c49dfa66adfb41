#pragma once
// The muzzle of a shooter: where the bullets it launches start.

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Orvel {

class ShootMonoCtrl : public Component {
public:
    Ref<Node> Shoot;
};

}  // namespace Orvel
