// CSkinMaskEdit: an edit box holding a fixed mask such as "####-##-##".
//
// Mask characters: '#' an input position for a digit, '?' one for a
// letter, anything else a literal always shown as itself. Empty input
// positions show the placeholder ('_' unless SetMask says otherwise).
// Typing overwrites the input position under the caret when the character
// fits it (a refused one vanishes), and the caret skips literals; a
// character typed past the end of the mask is refused. Backspace and
// Delete empty one position (a literal comes back as itself). Pages read
// the value with GetWindowText (literals included).
//
// The repair runs on the edit's EN_UPDATE, which the parent's CWnd hands
// back to this control. Use on the window's thread.
#pragma once

#include "platform/mfc.h"

class CSkinMaskEdit : public CEdit {
  DECLARE_DYNAMIC(CSkinMaskEdit)
 public:
  CSkinMaskEdit() = default;
  ~CSkinMaskEdit() override;

  // WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Stores the mask and shows it empty.
  void SetMask(LPCSTR lpszMask, char chPlaceholder = '_');
  // Shows a value (its input characters only, no literals) in the mask,
  // left to right; positions the value does not reach show the
  // placeholder, characters beyond the input positions are left out.
  void SetText(LPCSTR lpszValue);
  void SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw);

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsInput(int pos) const;
  bool Accepts(int pos, char c) const;
  char EmptyAt(int pos) const;
  int NextInput(int from) const;
  void Show(int caret);

  char m_chPlaceholder = '_';
  BOOL m_bDelete = FALSE;
  BOOL m_bBackspace = FALSE;
  CFont m_font;
  CString m_strShown;
  CString m_strMask;
};
