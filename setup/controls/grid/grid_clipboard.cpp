// Text exchange through the clipboard: copy, cut, paste and the edit
// commands.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mfc/shared_file.h"
#include "setup/controls/grid/grid_ctrl.h"

namespace {

// The text of a CF_TEXT block up to its zero byte (or its end).
std::string BlockText(HGLOBAL block) {
  const auto* bytes = static_cast<const char*>(::GlobalLock(block));
  // The search for the zero byte is bounded by the block's size, as a block from another program
  // may lack one. A block that cannot be locked gives an empty string.
  std::string text = bytes ? std::string(bytes, strnlen(bytes, ::GlobalSize(block))) : std::string();
  ::GlobalUnlock(block);
  return text;
}

// For "  a b " the first kept character is at 2 and the last at 4, so 3 characters remain: "a b".
// Blanks inside stay, and a text of blanks only becomes empty.
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// Builds tab-separated lines for the rectangle around the selection. Unselected cells inside it
// become empty fields, so the others keep their columns: with only (1, 1) = "a" and (2, 2) = "b"
// selected, the text is "a", tab, newline, tab, "b". Returns null without a valid selection or
// when the memory cannot be had; otherwise the caller owns the source.
COleDataSource* CGridCtrl::CopySelection() {
  const GridCellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return nullptr;
  HintBlockRead(range);
  // Ends the read hint on every way out, including the early returns after a failed write.
  struct HintEnd {
    const CGridCtrl* pGrid;
    ~HintEnd() { pGrid->HintBlockReadDone(); }
  } hintEnd{this};
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, 4096);
  for (int row = range.m_nMinRow; row <= range.m_nMaxRow; ++row) {
    if (GetRowHeight(row) <= 0) continue;
    CString line;
    for (int col = range.m_nMinCol; col <= range.m_nMaxCol; ++col) {
      if (GetColumnWidth(col) <= 0) continue;
      CGridCellBase* pCell = GetCell(row, col);
      if (pCell && (pCell->GetState() & GCS_SELECTED) && pCell->GetText()) line += pCell->GetText();
      if (col != range.m_nMaxCol) line += "\t";
    }
    if (row != range.m_nMaxRow) line += "\n";
    if (!file.Write(static_cast<LPCSTR>(line), static_cast<UINT>(line.GetLength()))) return nullptr;
  }
  // CF_TEXT is zero-terminated, and its readers find the end of the text by this byte.
  const char zero = '\0';
  if (!file.Write(&zero, 1)) return nullptr;
  // The block leaves the file here and goes to the data source, so the file's destructor no longer
  // frees it.
  HGLOBAL block = file.Detach();
  if (!block) return nullptr;
  auto* pSource = new COleDataSource;
  pSource->CacheGlobalData(CF_TEXT, block);
  return pSource;
}

void CGridCtrl::CutSelection() {
  if (!m_bEditable) return;
  const auto selected = m_SelectedCellMap;  // emptying a cell may change the map
  for (const auto& [key, cell] : selected) {
    if (!IsValid(cell) || !IsCellEditable(cell)) continue;
    CGridCellBase* pCell = StoredCell(cell.row, cell.col);
    // Hidden cells are left out of the copy, so emptying them here would lose their text.
    if (!pCell || GetRowHeight(cell.row) <= 0 || GetColumnWidth(cell.col) <= 0) continue;
    SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_BEGINLABELEDIT));
    pCell->SetText("");
    SetModified(TRUE, cell.row, cell.col);
    SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ENDLABELEDIT));
  }
  Refresh();
}

BOOL CGridCtrl::PasteClipboardText(GridCellId cell, COleDataObject* pDataObject) {
  if (!PasteFields(cell, pDataObject, nullptr)) return FALSE;
  Refresh();
  return TRUE;
}

// Returns FALSE before any cell is changed when the start cell is invalid or not editable, or when
// there is no text to be had. After a paste, pPasted receives the rectangle the fields were laid
// over, including cells that refused their text.
BOOL CGridCtrl::PasteFields(GridCellId cell, COleDataObject* pDataObject, GridCellRange* pPasted) {
  if (!IsValid(cell) || !IsCellEditable(cell) || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) {
    return FALSE;
  }
  // The caller owns the returned block, so its text is copied out before it is freed.
  HGLOBAL block = pDataObject->GetGlobalData(CF_TEXT);
  if (!block) return FALSE;
  const std::string text = BlockText(block);
  ::GlobalFree(block);

  // Moves on from a row to the first one that is not hidden, that row included; m_nRows means that
  // none is left, which ends the loop below.
  auto visibleRow = [this](int row) {
    while (row < m_nRows && GetRowHeight(row) == 0) ++row;
    return row;
  };
  auto visibleCol = [this](int col) {
    while (col < m_nCols && GetColumnWidth(col) == 0) ++col;
    return col;
  };
  const int firstRow = visibleRow(cell.row), firstCol = visibleCol(cell.col);
  int lastRow = firstRow, lastCol = firstCol;
  // Lines and pieces are cut off one by one, so that a block far larger
  // than the grid is not cut up past the grid's last row and column.
  int row = firstRow;
  // With "a\nb" the start goes 0, 2, 4, and 4 lies past the size of 3, so two lines are read.
  // Equality is allowed so that an empty text still counts as one line.
  for (size_t start = 0; row < m_nRows && start <= text.size(); row = visibleRow(row + 1)) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) line = " ";
    int col = firstCol;
    for (size_t from = 0; col < m_nCols && from <= line.size(); col = visibleCol(col + 1)) {
      // Tab and comma both separate fields. In "1\t\t3" the pieces start at 0, 2 and 3, giving
      // "1", an empty text and "3", so an empty field clears its cell. Trimming also removes the
      // carriage return of a CR LF line end.
      size_t to = line.find_first_of("\t,", from);
      if (to == std::string::npos) to = line.size();
      PasteCellText(row, col, Trimmed(line.substr(from, to - from)).c_str());
      lastRow = std::max(lastRow, row);
      lastCol = std::max(lastCol, col);
      from = to + 1;
    }
  }
  if (pPasted) *pPasted = GridCellRange(firstRow, firstCol, lastRow, lastCol);
  return TRUE;
}

void CGridCtrl::PasteCellText(int nRow, int nCol, LPCSTR szText) {
  // A read-only cell inside the pasted block keeps its text: the paste
  // must not get round the protection the in-place edit honours.
  if (!IsCellEditable(nRow, nCol)) return;
  // The parent hears the same begin and end codes as in CutSelection, around each single cell.
  SendMessageToParent(nRow, nCol, static_cast<int>(LVN_BEGINLABELEDIT));
  SetItemText(nRow, nCol, szText);
  SetModified(TRUE, nRow, nCol);
  SendMessageToParent(nRow, nCol, static_cast<int>(LVN_ENDLABELEDIT));
  // Only the selected bit is cleared; the cell's other state bits stay.
  SetItemState(nRow, nCol, GetItemState(nRow, nCol) & ~GCS_SELECTED);
}

// --- edit commands ---

void CGridCtrl::OnEditCopy() {
  if (COleDataSource* pSource = CopySelection()) pSource->SetClipboard();  // the clipboard owns it now
}

void CGridCtrl::OnEditCut() {
  if (!m_bEditable) return;
  COleDataSource* pSource = CopySelection();
  // Nothing is emptied unless the copy was made, so a failed copy leaves the cells untouched.
  if (!pSource) return;
  pSource->SetClipboard();
  CutSelection();
}

void CGridCtrl::OnEditPaste() {
  if (!m_bEditable) return;
  GridCellId cell = m_idCurrentCell;
  // Without a current cell the paste starts at the first cell that is not in a heading.
  if (!IsValid(cell)) cell = GetFirstScrollCell();
  COleDataObject clipboard;
  if (clipboard.AttachClipboard()) PasteClipboardText(cell, &clipboard);
}

void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(IsValid(GetSelectedCellRange())); }

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_bEditable && IsValid(GetSelectedCellRange()));
}

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  // Asking for the format does not open the clipboard, which makes it cheap enough for a command
  // update.
  pCmdUI->Enable(IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) &&
                 ::IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }
