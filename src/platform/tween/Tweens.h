#pragma once
// Making tweens. Each call launches a tween and returns its handle; chain the
// settings on it:
//
//   Tweens::Move(car, entry->position(), 1.0f);                       // default ease
//   Tweens::LocalRotate(node, {0.6f, -88.4f, 0}, 0.5f, RotateMode::Shortest).SetEase(Ease::Linear);
//   Tweens::Path(icon, points, 4.0f).SetEase(Ease::InOutQuad);
//   Tweens::To<float>([&] { return volume; }, [&](const float& v) { volume = v; }, 0.0f, 2.0f);
//
// A tween made on a node (or another scene object) stops, untouched and
// without completion, once that object is freed; Kill(target) stops every
// tween made on it.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAction.h"

// How a rotation tween turns. Euler: each angle runs from its current value
// (read in [0, 360)) to the angle given, so (0, 350, 0) to (0, -10, 0) is a
// full turn. Shortest: the node turns the shortest way to the same end.
enum class RotateMode { Euler, Shortest };

namespace Tweens {

// Hands a new action to the frame loop.
Tween Launch(std::shared_ptr<TweenAction> action);

// Any value through a getter and a setter; `target` (optional) ties the tween
// to an object's life and to Kill(target).
template <class T>
Tween To(std::function<T()> get, std::function<void(const T&)> set, T end, float duration, Object* target = nullptr) {
    return Launch(std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), end, duration, target));
}

Tween Move(Node* node, const glm::vec3& position, float duration);
Tween LocalMove(Node* node, const glm::vec3& localPosition, float duration);
Tween Rotate(Node* node, const glm::vec3& eulerAngles, float duration, RotateMode mode = RotateMode::Euler);
Tween LocalRotate(Node* node, const glm::vec3& localEulerAngles, float duration, RotateMode mode = RotateMode::Euler);
Tween Scale(Node* node, const glm::vec3& localScale, float duration);
Tween Scale(Node* node, float uniformScale, float duration);
// Follows a Catmull-Rom curve from the node's position through `waypoints`
// (world space), sampled `samplesPerSegment` times per segment for an even pace.
Tween Path(Node* node, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment = 10);

void Kill(const Object* target, bool complete = false);

}  // namespace Tweens
