#pragma once
// One coin of the coin fly, on the pooled template "Particle/MoneyFx": it pops
// out from its start to a point on a circle round it, then flies straight to
// the money counter at a fixed speed and goes back to the pool.
//
// Distances and speeds are in coin units of kUnit canvas pixels, so that a
// radius of 0.75 spreads a burst over 75 pixels of the 750 x 1334 layout.

#include <glm/glm.hpp>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

class Image;

class FxCoinProxy : public Component {
public:
    static constexpr float kUnit = 100;  // canvas pixels per coin unit

    Ref<Image> imgCoin;  // found on the node when first needed
    glm::vec3 spawnPos{0};
    glm::vec3 flyPos{0};
    glm::vec3 targetPos{0};
    Tween tweener;
    float speed = 10;  // coin units per second of the final flight

    // Shows the icon `_iconStr` of the atlas "UI" and activates the node.
    void Init(const std::string& _iconStr);
    // The burst: from `_spawnPos` to a random point `_radius` coin units away,
    // over half a second per unit, then Collect.
    void Spawn(const glm::vec3& _spawnPos, const glm::vec3& _targetPos, float _radius, float size);
    // The straight flight to the target, then Clear.
    void Collect();
    // Stops the flight and hands the node back to the pool.
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}
};
