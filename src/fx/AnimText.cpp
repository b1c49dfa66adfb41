#include "fx/AnimText.h"

#include <cstdlib>

#include "core/ToolMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"
#include "platform/ui/Text.h"

void AnimText::SetTarget(int v) {
    m_target = v;
    // A label that was hidden shows the value at once rather than counting up from a stale one.
    if (std::abs(static_cast<long long>(m_current) - v) <= skipNumLimit || m_wasDisabled || animTime <= 0) {
        m_wasDisabled = false;
        m_counting = false;
        Show(v);
        return;
    }
    m_from = m_current;
    m_elapsed = 0;
    m_counting = true;
}

void AnimText::Update() {
    if (!m_counting) return;
    m_elapsed += Time::deltaTime();
    const float t = m_elapsed / animTime;
    m_counting = t < 1;
    Show(ToolMgr::Lerp(m_from, m_target, t));
}

void AnimText::Show(int value) {
    m_current = value;
    if (auto* text = node()->GetComponent<Text>()) text->set_text(headStr + std::to_string(value));
}
