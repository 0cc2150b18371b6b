/*
 * Fetches viewer texts by number from the skin and puts them on dialog controls.
 */
#include "viewer/skin/skin_text.h"

#include "outside/vizedod/ordinals.h"
#include "platform/mfc/dialog.h"

CString GetSkinText(UINT id) {
  char text[vizedod::kTextBufferSize] = {};
  // A zero or negative result gives an empty string.
  if (Vizedod_33(static_cast<int>(id), text, kViewerSkinSet) <= 0) return CString();
  return CString(text);
}

void SetSkinTexts(CDialog& dialog, std::initializer_list<SkinTextOf> texts) {
  for (const SkinTextOf& t : texts) dialog.SetDlgItemText(t.control, GetSkinText(t.text));
}
