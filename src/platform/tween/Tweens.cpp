/*
 * Builds the tweens that act on nodes. Each factory turns away a null node, then wraps the node's
 * accessors in a getter and a setter and passes them to To, which launches a PropertyTween; Path
 * launches its own kind of action. The lambdas capture the raw node pointer, so the node is also
 * passed as the target, whose life the action checks before calling them.
 */
#include "platform/tween/Tweens.h"

#include "platform/services/Log.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/TweenManager.h"

namespace Tweens {
namespace {
// A tween asked for on no node is an empty handle, and says so.
bool Refuse(const Node* node, const char* what) {
    // True means refused. The caller then returns an empty handle, on which chained settings such
    // as SetEase do nothing.
    if (node) return false;
    Log::Error(std::string("Tweens.") + what + ": no node to tween");
    return true;
}
}  // namespace

Tween Launch(std::shared_ptr<TweenAction> action) { return TweenManager::Current().Launch(std::move(action)); }

Tween Move(Node* node, const glm::vec3& position, float duration) {
    if (Refuse(node, "Move")) return {};
    // The type is spelled out because it can't be deduced from lambdas through std::function. The
    // getter runs at Begin, so a delayed move starts from where the node is by then.
    return To<glm::vec3>([node] { return node->position(); }, [node](const glm::vec3& p) { node->set_position(p); },
                         position, duration, node);
}

Tween LocalMove(Node* node, const glm::vec3& localPosition, float duration) {
    if (Refuse(node, "LocalMove")) return {};
    return To<glm::vec3>([node] { return node->localPosition(); },
                         [node](const glm::vec3& p) { node->set_localPosition(p); }, localPosition, duration, node);
}

Tween Rotate(Node* node, const glm::vec3& eulerAngles, float duration, RotateMode mode) {
    if (Refuse(node, "Rotate")) return {};
    // From 350 to 10 degrees about one axis, the quaternion tween turns 20 degrees forward, while
    // the Euler tween below runs 340 degrees back.
    if (mode == RotateMode::Shortest)
        return To<glm::quat>([node] { return node->rotation(); }, [node](const glm::quat& q) { node->set_rotation(q); },
                             QuatFromEuler(eulerAngles), duration, node);
    // The three angles are interpolated as plain numbers, so a tween from 0 to 720 passes through
    // all the angles between, two full turns.
    return To<glm::vec3>([node] { return node->eulerAngles(); },
                         [node](const glm::vec3& e) { node->set_eulerAngles(e); }, eulerAngles, duration, node);
}

Tween LocalRotate(Node* node, const glm::vec3& localEulerAngles, float duration, RotateMode mode) {
    if (Refuse(node, "LocalRotate")) return {};
    // The end angles are converted to a quaternion once, when the tween is made; only the start is
    // read later, at Begin.
    if (mode == RotateMode::Shortest)
        return To<glm::quat>([node] { return node->localRotation(); },
                             [node](const glm::quat& q) { node->set_localRotation(q); },
                             QuatFromEuler(localEulerAngles), duration, node);
    return To<glm::vec3>([node] { return node->localEulerAngles(); },
                         [node](const glm::vec3& e) { node->set_localEulerAngles(e); }, localEulerAngles, duration,
                         node);
}

Tween Scale(Node* node, const glm::vec3& localScale, float duration) {
    if (Refuse(node, "Scale")) return {};
    return To<glm::vec3>([node] { return node->localScale(); }, [node](const glm::vec3& s) { node->set_localScale(s); },
                         localScale, duration, node);
}

// A uniform 2 becomes (2, 2, 2); the null check is left to the overload it calls.
Tween Scale(Node* node, float uniformScale, float duration) { return Scale(node, glm::vec3(uniformScale), duration); }

Tween Path(Node* node, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment) {
    if (Refuse(node, "Path")) return {};
    return Launch(std::make_shared<PathTween>(node, std::move(waypoints), duration, samplesPerSegment));
}

void Kill(const Object* target, bool complete) { TweenManager::Current().KillTarget(target, complete); }

}  // namespace Tweens
