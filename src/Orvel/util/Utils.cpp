#include "Orvel/util/Utils.h"

#include <climits>
#include <cmath>
#include <fmt/format.h>

#include "core/CoDelegator.h"

namespace Orvel {

namespace {
Routine ShowAfter(Ref<Node> go, float time) {
    co_await WaitForSeconds{time};
    if (go) go->SetActive(true);
}

// +Z along `dir` with +Y up, as Node::LookAt turns a node; no turn for a zero direction.
glm::quat LookRotation(const glm::vec3& dir) {
    if (glm::length(dir) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 forward = glm::normalize(dir);
    const glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

glm::vec3 IgnoreYDirection(const Node* node, const glm::vec3& target) {
    const glm::vec3 p = node->position();
    return {target.x - p.x, target.y, target.z - p.z};
}
}  // namespace

void Utils::DelayShow(Node* go, float time) {
    if (!go) return;
    go->SetActive(false);
    CoDelegator::Coroutine(ShowAfter(go, time));
}

glm::quat Utils::GetLookAtQua(const Node* node, const glm::vec3& targetPoint) {
    return LookRotation(targetPoint - node->position());
}

glm::quat Utils::GetLookAtQuaIgnoreY(const Node* node, const glm::vec3& targetPoint) {
    return LookRotation(IgnoreYDirection(node, targetPoint));
}

glm::quat Utils::GetLookAtQuaIgnoreYF(const Node* node, const glm::vec3& targetPoint) {
    return LookRotation(-IgnoreYDirection(node, targetPoint));
}

size_t Utils::WeightedIndex(const std::vector<int>& weights) {
    int64_t total = 0;
    for (int w : weights) total += w;
    const int r = Random::Range(0, static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
    int64_t running = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) return i;
    }
    return 0;
}

void Utils::AdjustWeights(std::vector<float>& weights) {
    if (weights.size() < 2) return;
    const auto [lo, hi] = std::minmax_element(weights.begin(), weights.end());
    const float a = *lo, b = *hi;
    if (a == b) return;
    for (float& x : weights) x = a + (b - a) * (1 - (x - a) / (b - a));
}

void Utils::AdjustWeights(std::vector<int>& weights) {
    std::vector<float> mirrored(weights.begin(), weights.end());
    AdjustWeights(mirrored);
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = static_cast<int>(mirrored[i]);
}

std::string Utils::GetTimeDesc(float second, bool containZero) {
    if (second == 0 && !containZero) return "--:--";
    // Clamped before truncating: a float beyond int's range (or NaN) has no int value.
    const int s = static_cast<int>(second > 0 ? std::min(second, 2147483520.0f) : 0.0f);
    const int m = s / 60, r = s % 60;
    return fmt::format("{0}:{1}", (s < 600 ? "0" : "") + std::to_string(m), (r <= 9 ? "0" : "") + std::to_string(r));
}

}  // namespace Orvel
