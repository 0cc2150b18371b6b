// lyskor::CGridCellEdit: the viewer's in-place text editor, the shared
// one (setup/controls/grid/grid_cell_edit.h) with another way of taking
// the character that opened it.
//
// The first character places the caret as the shared editor's does (1 or
// Enter: after the text; Backspace too; Tab, Space and the page and arrow
// keys: the whole text selected). Backspace and any other character are
// then posted to the editor, after the caret is placed: below 128 as
// WM_CHAR, from 128 as WM_IME_CHAR, so that a character of an input method
// (its UTF-8 bytes, first byte lowest) replaces the selected text as one
// character. GUI thread only.
#pragma once

#include "setup/controls/grid/grid_cell_edit.h"

namespace lyskor {

class CGridCellEdit : public ::CGridCellEdit {
 public:
  CGridCellEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                const CString& sInitText, UINT nFirstChar);
};

}  // namespace lyskor
