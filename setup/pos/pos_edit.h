// The edit of the POS page and its popups: a plain child edit with the
// caller's styles, in the skin's font for its id or else the parent's. The
// factory's edit differs (it always scrolls sideways and takes no style).
//
// Threads: the window's GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_sequence.h"

namespace corvane::pos {

// As the factory fills a slot: a filled slot or an id the skin lacks
// builds nothing; otherwise the slot holds the new edit (without a window
// when the window could not be made).
inline void FillPosEdit(controls::SkinSequence& skin, CSkinEdit*& slot, UINT id, DWORD style, CWnd* parent) {
  controls::FillSkinSlot(skin, slot, id, [&](CSkinEdit& edit) {
    if (!edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, skin.Rect(id), parent, id, 0)) return;
    LOGFONT font{};
    if (skin.SkinFont(id, &font)) {
      edit.SetFontIndirect(&font, TRUE);
    } else if (CFont* parentFont = controls::SkinSequence::ParentFont(parent)) {
      edit.SetFont(parentFont, TRUE);
    }
  });
}

}  // namespace corvane::pos
