#pragma once
// One pooled dimming backdrop. Attached, it lies in the window's layer
// directly behind the window, over everything further back.

#include "platform/scene/Node.h"
#include "ui/base/WindowInfo.h"

class MaskItemView {
public:
    explicit MaskItemView(Node* itemGO) : ItemGO(itemGO) {}

    Ref<Node> ItemGO;
    UIMaskState State = UIMaskState::None;

    // Puts the backdrop just behind `winTR` in its layer and shows it.
    void SetData(Node* winTR);
    // Hides it and hands it back to the pool.
    void ClearData();
};
