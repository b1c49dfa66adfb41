/*
 * Computes a canvas's scale factor from the screen and reference sizes, and lays the canvas out
 * again when a setting changes.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"

void CanvasScaler::set_referenceResolution(const glm::vec2& resolution) {
    m_referenceResolution = glm::max(resolution, glm::vec2(1));
    RelayoutCanvas();
}

void CanvasScaler::set_matchWidthOrHeight(float match) {
    // Written as a negated range check so that NaN, which fails both comparisons, is reported too.
    if (!(match >= 0 && match <= 1))
        Log::Warning("CanvasScaler: match " + std::to_string(match) + " is outside [0, 1], clamped");
    m_matchWidthOrHeight = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
    RelayoutCanvas();
}

float CanvasScaler::scaleFactor() const {
    const glm::vec2 screen(std::max(Screen::width(), 1), std::max(Screen::height(), 1));
    // Blending the logarithms keeps a screen twice as wide and twice as high
    // at the same factor whatever the match.
    const float logWidth = std::log2(screen.x / m_referenceResolution.x);
    const float logHeight = std::log2(screen.y / m_referenceResolution.y);
    // For a screen twice the reference width but of equal height, the logarithms are 1 and 0;
    // match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m_matchWidthOrHeight);
}

void CanvasScaler::RelayoutCanvas() {
    // Does nothing before the scaler has a node or when that node has no canvas.
    if (Canvas* canvas = node() ? node()->GetComponent<Canvas>() : nullptr) canvas->UpdateLayout();
}
