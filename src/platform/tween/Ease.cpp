/*
 * Maps progress through polynomials and clamps nothing, so callers keep t in range.
 */
#include "platform/tween/Ease.h"

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // At t = 0.75, u is 0.5 and the result 0.875.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u / 2.0f;
        }
    }
    return t;
}
