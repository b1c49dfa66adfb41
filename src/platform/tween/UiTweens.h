#pragma once
// Tweens of UI elements: a rect transform's anchored position (in the
// canvas's reference units) and a canvas group's alpha.
//
//   Tweens::AnchorPos(btnDragon, home + glm::vec2(200, 0), 1.0f);
//   Tweens::Fade(group, 1.0f, info->animTime).SetUnscaledTime();

#include <glm/glm.hpp>

#include "platform/tween/Tween.h"

class RectTransform;
class CanvasGroup;

namespace Tweens {

Tween AnchorPos(RectTransform* rect, const glm::vec2& anchoredPosition, float duration);
Tween Fade(CanvasGroup* group, float alpha, float duration);

}  // namespace Tweens
