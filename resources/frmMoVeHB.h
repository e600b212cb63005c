#pragma once
// The overlay that carries a pressed thumbnail (or a screenshot) to its place in the target.
class frmPicHB;

namespace frmMoVeHB {

// Starts the overlay for picboard::DragFlag: -1 the pressed thumbnail picboard::ThumbIndex,
// 0 a screenshot. Until the overlay follows the cursor, the item goes in at once at the
// target's insertion point (the word processor's selection or the slide in view).
void Show(frmPicHB* panel);
void UnloadOverlay();
bool IsLoaded();

} // namespace frmMoVeHB
