#include "viewer/grid/grid_cell_edit.h"

namespace lyskor {
namespace {

// Keys that only place the caret or select: nothing of them is typed.
bool OnlyPlacesCaret(UINT nChar) {
  return nChar == VK_LBUTTON || nChar == VK_RETURN || nChar == VK_TAB || nChar == VK_SPACE ||
         (nChar >= VK_PRIOR && nChar <= VK_DOWN);
}

// The key the shared editor is opened with: the same caret, nothing typed.
UINT CaretKey(UINT nChar) {
  if (nChar == VK_BACK) return VK_RETURN;
  return OnlyPlacesCaret(nChar) ? nChar : VK_TAB;
}

}  // namespace

CGridCellEdit::CGridCellEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                             const CString& sInitText, UINT nFirstChar)
    : ::CGridCellEdit(pParent, rect, dwStyle, nID, nRow, nColumn, sInitText, CaretKey(nFirstChar)) {
  if (!::IsWindow(m_hWnd) || OnlyPlacesCaret(nFirstChar)) return;
  PostMessage(nFirstChar < 0x80 ? WM_CHAR : WM_IME_CHAR, nFirstChar);
}

}  // namespace lyskor
