#pragma once
// An item with a position, read by the nearest-position queries.

#include <glm/vec3.hpp>

namespace Orvel {

class IVector3Class {
public:
    virtual ~IVector3Class() = default;
    virtual glm::vec3 GetPos() const = 0;
    virtual void SetPos(const glm::vec3& pos) = 0;
};

}  // namespace Orvel
