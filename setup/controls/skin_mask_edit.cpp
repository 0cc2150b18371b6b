/*
 * Holds an edit box to its mask by letting the edit control change its text first and then
 * repairing the result. m_strShown is the text that should be showing: SetMask and SetText build
 * it whole, and OnUpdate changes it at one position. OnKeyDown must run before the change, because
 * OnUpdate sees only the altered text and the caret and needs the two key flags to tell a deletion
 * from a typed character. Show then puts the repaired text and the caret back.
 */
#include "setup/controls/skin_mask_edit.h"

#include <algorithm>
#include <cctype>

IMPLEMENT_DYNAMIC(CSkinMaskEdit, CEdit)

BEGIN_MESSAGE_MAP(CSkinMaskEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_CONTROL_REFLECT(EN_UPDATE, &CSkinMaskEdit::OnUpdate)
END_MESSAGE_MAP()

CSkinMaskEdit::~CSkinMaskEdit() = default;

BOOL CSkinMaskEdit::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CEdit::Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pParentWnd, nID);
}

void CSkinMaskEdit::SetMask(LPCSTR lpszMask, char chPlaceholder) {
  m_strMask = lpszMask ? lpszMask : "";
  m_chPlaceholder = chPlaceholder;
  m_strShown.Empty();
  for (int i = 0; i < m_strMask.GetLength(); ++i) m_strShown += EmptyAt(i);
  // m_strShown is complete before the window text is set, so an EN_UPDATE raised by this call
  // finds both equal and OnUpdate returns at once.
  SetWindowText(m_strShown);
}

void CSkinMaskEdit::SetText(LPCSTR lpszValue) {
  const CString value = lpszValue ? lpszValue : "";
  m_strShown.Empty();
  int next = 0;
  for (int i = 0; i < m_strMask.GetLength(); ++i) {
    // With the mask "##-##" and '_' as placeholder, the value "123" shows as "12-3_".
    if (IsInput(i) && next < value.GetLength()) m_strShown += value[next++];
    else m_strShown += EmptyAt(i);
  }
  SetWindowText(m_strShown);
}

void CSkinMaskEdit::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  if (!pLogFont) return;
  m_font.DeleteObject();
  if (m_font.CreateFontIndirect(pLogFont)) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), bRedraw);
}

void CSkinMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Both flags are set afresh at each key, so an ordinary key clears them. This comes before the
  // base call because the edit deletes, and raises EN_UPDATE, while handling VK_DELETE there.
  m_bDelete = nChar == VK_DELETE;
  m_bBackspace = nChar == VK_BACK;
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CSkinMaskEdit::IsInput(int pos) const {
  if (pos < 0 || pos >= m_strMask.GetLength()) return false;
  return m_strMask[pos] == '#' || m_strMask[pos] == '?';
}

bool CSkinMaskEdit::Accepts(int pos, char c) const {
  // The character functions are defined only for unsigned char values and EOF, so a char above 127
  // must not arrive as a negative number.
  const auto u = static_cast<unsigned char>(c);
  if (m_strMask[pos] == '#') return std::isdigit(u) != 0;
  if (m_strMask[pos] == '?') return std::isalpha(u) != 0;
  return true;  // a literal position takes its literal instead
}

char CSkinMaskEdit::EmptyAt(int pos) const { return IsInput(pos) ? m_chPlaceholder : m_strMask[pos]; }

// Answers the mask's length when no input position is left, which puts the caret after the last
// character.
int CSkinMaskEdit::NextInput(int from) const {
  int pos = from;
  while (pos < m_strMask.GetLength() && !IsInput(pos)) ++pos;
  return pos;
}

void CSkinMaskEdit::Show(int caret) {
  SetWindowText(m_strShown);
  SetSel(caret, caret);
  SendMessage(EM_SCROLLCARET);
}

void CSkinMaskEdit::OnUpdate() {
  CString typed;
  GetWindowText(typed);
  // Also ends the recursion: Show sets the window text, which raises EN_UPDATE again, now with
  // equal texts.
  if (typed == m_strShown) return;
  int s = 0, end = 0;
  GetSel(s, end);
  const int length = m_strMask.GetLength();
  if (m_bBackspace || m_bDelete) {
    // After either key the caret stands where the removed character was, so s is the position to
    // empty.
    if (s < m_strShown.GetLength()) m_strShown.SetAt(s, s < length ? EmptyAt(s) : m_chPlaceholder);
    int caret = s;
    if (m_bBackspace) {
      int left = s - 1;
      while (left >= 0 && !IsInput(left)) --left;
      // The caret goes right behind the nearest input position on the left. In "####-##-##",
      // Backspace from caret 6 empties position 5 and moves to 4, past the hyphen, so the next one
      // takes a digit.
      caret = s == 0 ? 0 : left + 1;
    } else {
      caret = NextInput(s + 1);
    }
    Show(std::min(caret, m_strShown.GetLength()));
    return;
  }
  // A typed character: it stands at s - 1 of the new text. Past the end
  // of the mask there is no position for it, so it is refused.
  // A refused character leaves the caret where it was, so the next one
  // still lands in the position the person meant.
  int caret = s > 0 ? s - 1 : 0;
  if (s > 0 && s <= length && s <= typed.GetLength() && Accepts(s - 1, typed[s - 1])) {
    while (m_strShown.GetLength() < s) m_strShown += EmptyAt(m_strShown.GetLength());
    m_strShown.SetAt(s - 1, IsInput(s - 1) ? typed[s - 1] : m_strMask[s - 1]);
    // In "####-##-##" a digit typed at position 3 gives s = 4, and the caret moves on to 5, over
    // the hyphen.
    caret = NextInput(s);
  }
  Show(std::min(caret, m_strShown.GetLength()));
}
