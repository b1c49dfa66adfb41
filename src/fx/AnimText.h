#pragma once
// A label that counts an integer towards a target: a small step jumps, a big
// one counts over animTime seconds, showing headStr before the number.

#include <string>

#include "platform/scene/Component.h"

class Text;

class AnimText : public Component {
public:
    AnimText() { DeclarePresentation(); }  // a label counting up is only seen

    int skipNumLimit = 1;  // steps up to this jump straight
    float animTime = 0.5f;
    std::string headStr;

    int Current() const { return m_current; }
    void SetTarget(int v);

protected:
    void OnDisable() override { m_wasDisabled = true; }
    void Update() override;

private:
    void Show(int value);

    int m_current = 0;
    int m_from = 0;
    int m_target = 0;
    float m_elapsed = 0;
    bool m_counting = false;
    bool m_wasDisabled = false;
};
