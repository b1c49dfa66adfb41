/*
 * Advances two clocks from one delta per frame: at time scale 0 the scaled one stands still while
 * the unscaled one and the frame count go on.
 */
#include "platform/services/Time.h"

void Time::BeginFrame(float unscaledDelta) {
    s_unscaledDeltaTime = unscaledDelta;
    s_deltaTime = unscaledDelta * s_timeScale;
    s_unscaledTime += unscaledDelta;
    s_time += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_time = s_unscaledTime = 0;
    s_frameCount = 0;
    s_timeScale = 1;
}
