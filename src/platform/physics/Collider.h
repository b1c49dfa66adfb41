#pragma once
// A collision volume on a node. Triggers report bodies that enter and leave
// them (OnTriggerEnter / OnTriggerExit on every active component of both
// nodes, once per frame, see Physics); every collider, trigger or not, is
// found by ray casts and overlap queries on its node's layer.
//
// A collider is in the physics world while it is enabled on an active node
// and not being destroyed; leaving the world while touching another
// collider reports the exit.

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/physics/Shape.h"
#include "platform/scene/Component.h"

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0};  // in the node's local space

    // The volume placed in the world by its node's current transform.
    virtual Shape WorldShape() const = 0;
    // The same volume, made again only when the node has moved (or a parent)
    // or the collider's fields changed since the last call: most colliders
    // stand still from frame to frame.
    const Shape& PlacedShape() const;
    bool InWorld() const { return !destroyPending() && isActiveAndEnabled(); }

protected:
    void OnDestroy() override;
    // The fields of the subclass that size its volume (a radius, a size...).
    virtual glm::vec3 Dimensions() const = 0;

private:
    friend class Physics;
    std::uint64_t m_serial = 0;  // creation order, which orders trigger events
    // What PlacedShape made last, and from what.
    mutable Shape m_placed;
    mutable std::uint64_t m_placedWorldVersion = 0;
    mutable glm::vec3 m_placedCenter{0}, m_placedDimensions{0};
};
