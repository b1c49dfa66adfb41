/*
 * Fetches the node's RectTransform, and on waking makes sure there is one.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() { return node()->GetOrAddComponent<RectTransform>(); }

void Graphic::Awake() { rectTransform(); }
