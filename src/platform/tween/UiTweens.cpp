/*
 * Applies the getter and setter pattern of the node tweens to a rect's anchored position and a
 * group's alpha. A null element is logged and gives an empty handle, so chained settings do
 * nothing.
 */
#include "platform/tween/UiTweens.h"

#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Tweens {

Tween AnchorPos(RectTransform* rect, const glm::vec2& anchoredPosition, float duration) {
    if (!rect) {
        Log::Error("Tweens.AnchorPos: no rect transform to tween");
        return {};
    }
    // Passing rect as the target stops the tween before the lambdas can use a freed pointer.
    return To<glm::vec2>([rect] { return rect->anchoredPosition(); },
                         [rect](const glm::vec2& p) { rect->set_anchoredPosition(p); }, anchoredPosition, duration,
                         rect);
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    if (!group) {
        Log::Error("Tweens.Fade: no canvas group to tween");
        return {};
    }
    // The alpha goes to the setter as given; no range is enforced here.
    return To<float>([group] { return group->alpha(); }, [group](const float& a) { group->set_alpha(a); }, alpha,
                     duration, group);
}

}  // namespace Tweens
