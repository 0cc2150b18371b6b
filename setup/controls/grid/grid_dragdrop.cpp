// OLE drag and drop: dragging the selection out, taking drops in, the drag
// image, and the companions that serve the grid's window.
#include "setup/controls/grid/grid_ctrl.h"

namespace {
constexpr int kMouseNothing = 0;
constexpr int kMouseDragging = 12;
}  // namespace

void CGridCtrl::InitOle() {
  const HRESULT hr = OleInitialize(nullptr);
  if (hr == S_OK) {
    // S_OK means this grid owes OLE one matching OleUninitialize; the flag carries that debt to
    // ReleaseCompanions.
    m_bMustUninitOLE = TRUE;
  } else if (hr == S_FALSE) {
    OleUninitialize();  // someone else began OLE on this thread and ends it
  } else {
    // The static flag is shared by the whole program, so the message appears once however many
    // grids fail here.
    static bool s_told = false;
    if (!s_told) AfxMessageBox("OLE initialization failed. Make sure that the OLE libraries are the correct version");
    s_told = true;
  }
}

void CGridCtrl::AttachCompanions() {
  m_DropTarget.Register(this);
  m_TitleTip.SetParentWnd(this);
}

void CGridCtrl::ReleaseCompanions() {
  if (::IsWindow(m_TitleTip.GetSafeHwnd())) m_TitleTip.DestroyWindow();
  // The flush must come before OleUninitialize: it renders the copied data onto the clipboard, so
  // the text can still be pasted once the data source is gone.
  if (COleDataSource::GetClipboardOwner()) COleDataSource::FlushClipboard();
  if (m_bMustUninitOLE) OleUninitialize();
  m_bMustUninitOLE = FALSE;
}

void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop) return;
  COleDataSource* pSource = CopySelection();
  if (!pSource) return;
  const GridCellId topLeft = GetSelectedCellRange().GetTopLeft();
  SendMessageToParent(topLeft.row, topLeft.col, static_cast<int>(LVN_BEGINDRAG));
  m_MouseMode = kMouseDragging;
  // DoDragDrop runs its own message loop and returns only when the drag has been dropped or
  // cancelled, so the parent has to be told before this call.
  const DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // The button went up inside the drag loop, so no button-up will end
  // the dragging mode.
  if (m_MouseMode == kMouseDragging) m_MouseMode = kMouseNothing;
  // Cells are cut only when the target reports a move; a copy or a cancelled drag comes back
  // without that bit.
  if (effect & DROPEFFECT_MOVE) CutSelection();
  delete pSource;
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !m_bEditable || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) {
    return DROPEFFECT_NONE;
  }
  const GridCellId cell = GetCellFromPt(point, FALSE);
  if (!IsValid(cell)) {
    OnDragLeave();
    m_LastDragOverCell = GridCellId(-1, -1);
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell)) return DROPEFFECT_NONE;
  // A cell left and entered again has lost its highlight: give it back.
  if (cell != m_LastDragOverCell || !(GetItemState(cell.row, cell.col) & GCS_DROPHILITED)) {
    // OnDragLeave clears the cell still held in m_LastDragOverCell, so it has to run before the
    // new cell is stored.
    OnDragLeave();
    m_LastDragOverCell = cell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GCS_DROPHILITED);
    RedrawCell(cell);
  }
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CGridCtrl::OnDragLeave() {
  // The member is read but not reset, because OnDrop clears the highlight through this method and
  // then pastes into the same cell.
  const GridCellId cell = m_LastDragOverCell;
  if (!IsValid(cell)) return;
  SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GCS_DROPHILITED);
  RedrawCell(cell);
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT /*dropEffect*/, CPoint /*point*/) {
  // The target is the cell that OnDragOver last recorded, not one worked out from the drop point.
  if (!m_bAllowDragAndDrop || !IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return FALSE;
  m_MouseMode = kMouseNothing;
  OnDragLeave();
  return PasteClipboardText(m_LastDragOverCell, pDataObject);
}

// Draws the current cell into a new one-image list that the caller must delete. Without a window,
// a valid cell or a visible rectangle the answer is null.
CImageList* CGridCtrl::CreateDragImage(CPoint* pHotSpot) {
  CDC* pDC = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  if (!pDC) return nullptr;
  CRect rect;
  const GridCellId cell = m_idCurrentCell;
  CGridCellBase* pCell = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr;
  if (!pCell || !GetCellRect(cell, rect) || rect.IsRectEmpty()) {
    ReleaseDC(pDC);
    return nullptr;
  }
  // The hot spot is the cell's bottom right corner: a cell 80 wide and 20 high gives (80, 20).
  if (pHotSpot) *pHotSpot = CPoint(rect.right - rect.left, rect.bottom - rect.top);
  auto* pList = new CImageList;
  BOOL done = pList->Create(rect.Width(), rect.Height(), ILC_MASK, 1, 1);
  if (done) {
    CDC memDC;
    CBitmap bitmap;
    done = memDC.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, rect.Width(), rect.Height());
    if (done) {
      CBitmap* pOld = memDC.SelectObject(&bitmap);
      pCell->Draw(&memDC, cell.row, cell.col, CRect(0, 0, rect.Width(), rect.Height()), FALSE);
      // An image list cannot take a bitmap that is still selected into a device context.
      memDC.SelectObject(pOld);
      // Pixels in the default cell's background colour become transparent. Add answers -1 on
      // failure.
      done = pList->Add(&bitmap, GetDefaultCell(FALSE, FALSE)->GetBackColor()) >= 0;
    }
  }
  ReleaseDC(pDC);
  if (!done) {
    delete pList;
    return nullptr;
  }
  return pList;
}
