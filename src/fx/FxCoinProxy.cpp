/*
 * Flies one pooled coin in two tweens chained by their completion callbacks: out to flyPos, then
 * on to targetPos, after which the node is recycled. Both legs share the tweener handle, so each
 * later step kills the tween before it.
 */
#include "fx/FxCoinProxy.h"

#include <cmath>

#include "Orvel/util/Util.h"
#include "core/ToolMgr.h"
#include "fx/ObjectPool.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

void FxCoinProxy::Init(const std::string& _iconStr) {
    if (!imgCoin) imgCoin = node()->GetComponent<Image>();
    Util::SetSprite(imgCoin.get(), _iconStr, "UI", false);
    node()->SetActive(true);
}

void FxCoinProxy::Spawn(const glm::vec3& _spawnPos, const glm::vec3& _targetPos, float _radius, float size) {
    node()->set_position(_spawnPos);
    spawnPos = _spawnPos;
    targetPos = _targetPos;
    node()->set_localScale(glm::vec3(size));
    // With a radius of 0 this stays the start, and the first leg lasts 0 seconds.
    flyPos = spawnPos;
    if (_radius != 0) {
        const float angle = glm::radians(static_cast<float>(ToolMgr::RangeWithMax(0, 360)));
        const float r = _radius * kUnit;
        // Angle 0 points straight up and 90 points left.
        flyPos = spawnPos + glm::vec3(-r * std::sin(angle), r * std::cos(angle), 0);
    }
    const float seconds = 0.5f * glm::distance(spawnPos, flyPos) / kUnit;
    tweener = Tweens::Move(node(), flyPos, seconds).OnComplete([this] { Collect(); });
}

void FxCoinProxy::Collect() {
    tweener.Kill();
    // Measured from where the coin is now; at speed 10, 500 pixels take 500 / 1000 = 0.5 s.
    const float seconds = glm::distance(node()->position(), targetPos) / (speed * kUnit);
    tweener = Tweens::Move(node(), targetPos, seconds).SetEase(Ease::Linear).OnComplete([this] { Clear(); });
}

void FxCoinProxy::Clear() {
    tweener.Kill();
    ObjectPool::Instance().Recycle(node(), false);
}
