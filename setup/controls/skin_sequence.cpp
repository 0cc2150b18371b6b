/*
 * Puts a control's questions to the skin with ids cut to their low 16 bits, and turns a missing
 * text, font or picture into an answer the caller can test or use directly.
 */
#include "setup/controls/skin_sequence.h"

namespace corvane::controls {

CRect SkinSequence::Rect(UINT id) {
  // Starts empty, so an id for which the skin fills nothing in yields an empty rectangle.
  CRect rect(0, 0, 0, 0);
  m_Skin.GetRect(static_cast<int>(SkinId(id)), &rect);
  return rect;
}

void SkinSequence::StateRects(int kind, int count, const RECT* states[]) {
  for (int state = 1; state <= count; ++state) states[state - 1] = m_Skin.KindStateRect(kind, state);
}

HBITMAP SkinSequence::KindImages(int kind, int count, const RECT* states[]) {
  HBITMAP picture = KindPicture(kind);
  // Without a picture the array stays unwritten, so its entries mean nothing then.
  if (picture) StateRects(kind, count, states);
  return picture;
}

const char* SkinSequence::Text(UINT textId) {
  const char* text = m_Skin.Text(static_cast<int>(SkinId(textId)));
  return text ? text : "";
}

BOOL SkinSequence::SkinFont(UINT id, LOGFONT* font) {
  const int skinId = static_cast<int>(SkinId(id));
  if (!m_Skin.HasFont(skinId)) return FALSE;
  m_Skin.GetFont(skinId, font);
  return TRUE;
}

CFont* SkinSequence::ParentFont(CWnd* parent) {
  if (!parent || !parent->GetSafeHwnd()) return nullptr;
  HFONT font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
  return font ? CFont::FromHandle(font) : nullptr;
}

}  // namespace corvane::controls
