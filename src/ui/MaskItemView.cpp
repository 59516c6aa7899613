/*
 * Slides a pooled mask under a window and hides it again when released.
 */
#include "ui/MaskItemView.h"

#include "platform/scene/SceneObject.h"

namespace game {

void MaskItemView::SetData(platform::Transform* winTR) {
    if (!ItemGO || !winTR) return;
    ItemGO->SetLayer(winTR->gameObject()->layer());
    ItemGO->SetName("Mask");
    ItemGO->transform()->SetParent(winTR->parent(), false);
    const int i = winTR->GetSiblingIndex();
    ItemGO->transform()->SetSiblingIndex(i);
    // The window goes one above the mask: mask at 3, window at 4.
    winTR->SetSiblingIndex(i + 1);
    State = UIMaskState::Use;
    ItemGO->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (ItemGO) ItemGO->SetActive(false);
}

}  // namespace game
