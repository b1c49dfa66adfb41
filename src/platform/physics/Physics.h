#pragma once
// The physics world: every collider, the trigger contacts between them and
// the queries by layer mask.
//
// Triggers. Once per frame (Engine::Step, after routines and tweens, before
// the deferred destroys) Step() finds the pairs of colliders in the world
// that overlap, on different nodes, where at least one is a trigger. A pair
// that starts touching calls OnTriggerEnter(other) on every active component
// of both nodes; a pair that stops touching, or loses a member that left the
// world (disabled, node deactivated, being destroyed), calls OnTriggerExit.
// All exits of a frame come before its enters, each in the creation order of
// the pair's colliders, so a run replays identically.
//
// Queries see trigger colliders too: a tap finds an excavator or the dragon
// by a ray cast against their trigger volumes.

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/physics/Ray.h"
#include "platform/services/LayerMask.h"

class Collider;
class Node;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0};
    float distance = 0;
    glm::vec3 normal{0};
};

class Physics {
public:
    static constexpr float kInfinity = INFINITY;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    // The nearest collider on the layers of `layerMask` that the ray enters
    // within `maxDistance`. The direction need not be unit length; a zero
    // direction hits nothing. Colliders that contain the origin are not hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers);
    // Every such collider, nearest first (creation order on equal distance).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
    // The colliders touching the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = LayerMask::kAllLayers);

    // Every live collider, in the world or not, in creation order.
    static const std::vector<Collider*>& colliders();

    // Trigger detection for this frame; called by Engine::Step.
    static void Step();
    // For a caller that finds some contacts itself for a while instead of
    // Step (the simulator's fast path): tells both colliders' nodes of an
    // enter or exit as Step does, and, when it hands back, takes the pairs
    // touching now as the known contacts without a word to anyone.
    static void Notify(Collider* first, Collider* second, bool enter);
    static void Resync();
    // Forgets every contact (tests, shutdown); Engine::Reset calls it.
    static void Reset();

private:
    friend class Collider;
    static void Add(Collider* collider);
    static void Remove(Collider* collider);
    // A collider being destroyed: the colliders it touches hear its exit now.
    static void Forget(Collider* collider);
    static void Deliver(Collider* to, Collider* other, bool enter);
    // Every pair touching now, ordered by the pair's serials, into the world's scratch.
    static void FindTouching();
};
