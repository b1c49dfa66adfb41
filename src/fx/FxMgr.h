#pragma once
// Spawns pooled effects for a number of seconds. An effect comes from the
// object pool, plays through its FxCtrl on the global routine runner and is
// handed back to the pool (still under the parent it was given) when its
// time is up. Effects are only seen: while visuals are off (Visuals::shown)
// or the player asked for reduced motion (Motion::reduced) nothing is spawned
// and the spawners give none.
//
//   Orvel::FxMgr::Instance().CreateFx("Particle", "SmokeAppear", excavatorNode, 3);

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "core/Singleton.h"

class Node;

namespace Orvel {

class FxMgr : public Singleton<FxMgr> {
public:
    // At the world position and rotation of `trans`, not parented to it.
    void CreateFx(const std::string& strF, const std::string& strC, const Node* trans, float time);
    // Under `transF` at its origin with zero local angles; the scale is what
    // keeping the world scale gave, for callers to set.
    Node* CreateFxF(const std::string& strF, const std::string& strC, Node* transF, float time);
    // At world position `pos`, turned as the pooled node was.
    Node* CreateFx(const std::string& strF, const std::string& strC, const glm::vec3& pos, float time);

    // `actionStart` now and `actionEnd` after `time` s; either may be empty.
    void DelayShow(std::function<void()> actionStart, std::function<void()> actionEnd, float time);

private:
    // Plays a pooled node for `time` s, then hands it back.
    void PlayThenRecycle(Node* node, float time);
};

}  // namespace Orvel
