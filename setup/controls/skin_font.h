// The font a skinned control draws its text with: either the caller's or
// one built from a LOGFONT and owned here.
//
// The caller's font is kept by handle, not as the CFont* it came in: pages
// pass temporary wrappers (CFont::FromHandle of the parent's font) that the
// platform frees at the next idle time, while the font itself lives on.
#pragma once

#include "platform/mfc.h"

namespace corvane::controls {

class SkinFont {
 public:
  // The caller's font (the caller keeps it alive); null: the DC's own font.
  void Use(CFont* pFont) { m_hFont = pFont ? static_cast<HFONT>(pFont->m_hObject) : nullptr; }

  // A font of our own; FALSE (the previous font kept) when it cannot be built.
  BOOL Build(const LOGFONT* pLogFont) {
    if (!pLogFont) return FALSE;
    CFont built;
    if (!built.CreateFontIndirect(pLogFont)) return FALSE;
    m_Owned.DeleteObject();
    m_Owned.Attach(built.Detach());
    m_hFont = static_cast<HFONT>(m_Owned.m_hObject);
    return TRUE;
  }

  // The same for a control that repaints whole: `control` is repainted when
  // bRedraw and it has a window (after a font that could not be built, not).
  void Use(CFont* pFont, CWnd& control, BOOL bRedraw) {
    Use(pFont);
    Repaint(control, bRedraw);
  }
  BOOL Build(const LOGFONT* pLogFont, CWnd& control, BOOL bRedraw) {
    if (!Build(pLogFont)) return FALSE;
    Repaint(control, bRedraw);
    return TRUE;
  }

  HFONT Handle() const { return m_hFont; }

 private:
  static void Repaint(CWnd& control, BOOL bRedraw) {
    if (bRedraw && control.m_hWnd) control.Invalidate(FALSE);
  }

  HFONT m_hFont = nullptr;
  CFont m_Owned;
};

}  // namespace corvane::controls
