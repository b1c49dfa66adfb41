/*
 * Plays a short tween show whenever the kit triggers a pad. Each call is counted first, so the
 * count rises even when the pad has no node or lacks the child it animates. The flash and the tick
 * restart one fixed child, while the burst takes a pooled node and gives it back when its flight
 * ends.
 */
#include "ArenaPads.h"

#include <cmath>
#include <glm/glm.hpp>

#include "fx/ObjectPool.h"
#include "platform/scene/Node.h"
#include "platform/tween/Tweens.h"

void FlashPad::SingleTrigger() {
    ++calls;
    Node* glow = ObjGo ? ObjGo->Find("Glow") : nullptr;
    if (!glow) return;
    // A flash still running would otherwise hide the glow partway through this one.
    Tweens::Kill(glow);
    glow->set_localScale({2.7f, 0.04f, 2.7f});
    glow->SetActive(true);
    Tweens::Scale(glow, {3.8f, 0.04f, 3.8f}, 0.5f).OnComplete([glow] { glow->SetActive(false); });
}

void TickPad::SingleTrigger() {
    ++calls;
    Node* tick = ObjGo ? ObjGo->Find("Tick") : nullptr;
    if (!tick) return;
    Tweens::Kill(tick);
    tick->set_localPosition({0, 0.4f, 0});
    Sequence hop = Sequence::Create();
    hop.Append(Tweens::LocalMove(tick, {0, 1.3f, 0}, 0.18f).SetEase(Ease::OutQuad));
    hop.Append(Tweens::LocalMove(tick, {0, 0.4f, 0}, 0.22f).SetEase(Ease::InQuad));
    // Inserted at 0, the turn runs beside both moves and lasts as long: 0.18 + 0.22 = 0.4 s. The
    // first call turns to 135 degrees, the second to 225.
    hop.Insert(
        0, Tweens::LocalRotate(tick, {0, 45.0f + 90.0f * static_cast<float>(calls), 0}, 0.4f, RotateMode::Shortest));
}

void BurstPad::MultipleTrigger() {
    ++calls;
    Node* sparks = ObjGo ? ObjGo->Find("Sparks") : nullptr;
    if (!sparks) return;
    Node* spark = ObjectPool::Instance().Get("Demo", "Spark", sparks, true);
    if (!spark) return;
    spark->set_localPosition({0, 0.6f, 0});
    // Five sparks a burst fan out round the pad, one every fifth of a turn.
    const float angle = glm::radians(72.0f * static_cast<float>(calls % kSparks));
    // The first call, at 72 degrees, ends near (0.68, 3, 2.09); the fifth has 5 % 5 = 0 and ends
    // at (2.2, 3, 0).
    Tweens::LocalMove(spark, {2.2f * std::cos(angle), 3.0f, 2.2f * std::sin(angle)}, 0.7f)
        .SetEase(Ease::OutQuad)
        .OnComplete([spark] { ObjectPool::Instance().Recycle(spark, false); });
}
