/*
 * Follows the boost flag by polling it each frame, and restarts the pop whenever the badge is
 * switched.
 */
#include "ui/screens/SpeedBoostMark.h"

#include <algorithm>
#include <cmath>

#include "economy/AutoRewardMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"

void SpeedBoostMark::Awake() {
    m_badge = node()->Find("Badge");
    if (!m_badge) {
        Log::Error("SpeedBoostMark: " + node()->Path() + " has no \"Badge\"");
        return;
    }
    m_rest = m_badge->localScale();
    m_badge->SetActive(false);
}

void SpeedBoostMark::Update() {
    if (!m_badge) return;
    const bool boosted = AutoRewardMgr::Instance().IsBoost;
    if (boosted != m_badge->activeSelf()) {
        m_badge->SetActive(boosted);
        m_popped = 0;
    }
    if (!boosted || m_popped >= kPopSeconds) return;
    // Up past its size and back, once.
    m_popped = std::min(kPopSeconds, m_popped + Time::unscaledDeltaTime());
    const float t = m_popped / kPopSeconds;
    // Halfway, at t = 0.5, the sine is 1 and the damping 0.75, so the badge stands at 1 + 0.35 *
    // 0.75, about 1.26 times its resting size.
    m_badge->set_localScale(m_rest * (1 + 0.35f * std::sin(3.14159265f * t) * (1 - t * 0.5f)));
    if (m_popped >= kPopSeconds) m_badge->set_localScale(m_rest);
}
