#pragma once
// Pulses its node's scale uniformly between minScale and maxScale, starting
// from the node's own x scale; placed by scene templates. Like a spinner, a
// pulse without a collider below it is only seen (Component::DeclarePresentation).

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

class ScaleProxy : public Component {
public:
    float maxScale = 1;
    float minScale = 1;
    float speed = 1;      // scale units per second
    float timer = 0;      // the current uniform scale
    bool isScale = true;  // growing, else shrinking
    glm::vec3 local{0};   // the node's scale when the component woke

protected:
    void Awake() override;
    void Start() override;
    void Update() override { Pulse(); }
    void Pulse();
};

namespace Orvel {
// The framework's twin can be paused, or played for a number of pulses.
class ScaleProxy : public ::ScaleProxy {
public:
    bool CanPlay = true;

    // Plays for `times` pulses (speed * 2 * times seconds), then pauses.
    void OnPlayToEnd(int times);
    void Stop() { CanPlay = false; }

protected:
    void Update() override {
        if (CanPlay) Pulse();
    }
};
}  // namespace Orvel
