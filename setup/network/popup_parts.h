// Pieces the network popups build themselves from, beside the control
// factory: the edits whose styles the factory does not make, and the plain
// background they paint.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_source.h"

class CSkinEdit;

namespace corvane::network {

// An edit at the skin's rectangle for `id` with `style` (ES_AUTOHSCROLL,
// ES_NUMBER, ES_PASSWORD as the popup wants) and the skin's font of the id;
// nothing when the slot is filled or the skin lacks the id.
void CreatePopupEdit(controls::SkinSource& skin, CSkinEdit*& slot, int id, DWORD style, CWnd* parent);

// The colour the skin gives `id` as its one value, else `fallback`.
COLORREF BackgroundColour(controls::SkinSource& skin, int id, COLORREF fallback);

// Fills the window's client area (its WM_PAINT).
void PaintBackground(CWnd& window, COLORREF colour);

// Deletes a control the popup owns and clears its slot.
template <typename Control>
void DeleteControl(Control*& slot) {
  delete slot;
  slot = nullptr;
}

}  // namespace corvane::network
