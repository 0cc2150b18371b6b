/*
 * Builds the skin-placed edits of the network popups and fills their plain background, with the
 * skin deciding position, font and colour.
 */
#include "setup/network/popup_parts.h"

#include "setup/controls/skin_edit.h"

namespace corvane::network {

void CreatePopupEdit(controls::SkinSource& skin, CSkinEdit*& slot, int id, DWORD style, CWnd* parent) {
  if (slot || !skin.Defines(id)) return;
  CRect rect;
  skin.GetRect(id, &rect);
  auto* edit = new CSkinEdit;
  edit->Create(ES_LEFT | style, rect, parent, id, 0);
  LOGFONT font{};
  if (skin.HasFont(id) && skin.GetFont(id, &font)) edit->SetFontIndirect(&font, FALSE);
  // The new edit now belongs to the slot's owner, who frees it with DeleteControl.
  slot = edit;
}

COLORREF BackgroundColour(controls::SkinSource& skin, int id, COLORREF fallback) {
  return skin.ValueCount(id) == 1 ? static_cast<COLORREF>(skin.Value(id, 0)) : fallback;
}

void PaintBackground(CWnd& window, COLORREF colour) {
  // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(&window);
  CRect client;
  window.GetClientRect(&client);
  dc.FillSolidRect(&client, colour);
}

}  // namespace corvane::network
