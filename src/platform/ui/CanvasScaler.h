#pragma once
// Scales a screen-space canvas so that a layout authored for the reference
// resolution fits the screen: the scale factor blends, on a logarithmic
// scale, the width ratio (match 0) and the height ratio (match 1) of the
// screen to the reference resolution (by default the application's design size).

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/services/AppSettings.h"

class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution() const { return m_referenceResolution; }
    // Sizes below one pixel are raised to one.
    void set_referenceResolution(const glm::vec2& resolution);
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    // Clamped to [0, 1]; the canvas on this node is laid out again at once.
    void set_matchWidthOrHeight(float match);

    // For the current Screen size.
    float scaleFactor() const;

private:
    void RelayoutCanvas();

    glm::vec2 m_referenceResolution = AppSettings::Current().designSize;
    float m_matchWidthOrHeight = 0;
};
