#include "ui/base/MaskItemView.h"

#include "platform/scene/Node.h"

void MaskItemView::SetData(Node* winTR) {
    Node* item = ItemGO.get();
    if (!item || !winTR) return;
    item->set_layer(winTR->layer());
    item->set_name("Mask");
    item->SetParent(winTR->parent(), false);
    // Wherever the backdrop was in the layer, these two moves leave it
    // directly behind the window.
    const int i = winTR->GetSiblingIndex();
    item->SetSiblingIndex(i);
    winTR->SetSiblingIndex(i + 1);
    State = UIMaskState::Use;
    item->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (Node* item = ItemGO.get()) item->SetActive(false);
}
