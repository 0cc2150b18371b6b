// CScheduleCtrl: hit tests, painting cells with the mouse, the cursor.
#include "setup/controls/schedule_ctrl.h"

#include <algorithm>

// Regions in the order corner, column headings, row headings, data; in a
// region the first cell holding the point, rows from the top and columns
// from the left.
CScheduleCtrl::Hit CScheduleCtrl::HitTest(CPoint point) const {
  // Bounds are inclusive and count the headings: row 0 and column 0 are heading cells and data
  // starts at 1, so a 7 by 24 matrix has its data in rows 1 to 7 and columns 1 to 24.
  struct Region {
    int kind;
    const CRect& area;
    int row1, row2, column1, column2;
  };
  const Region regions[] = {{kCorner, m_rcCorner, 0, 0, 0, 0},
                            {kColumnHeading, m_rcColumnHeadings, 0, 0, 1, m_nColumns},
                            {kRowHeading, m_rcRowHeadings, 1, m_nRows, 0, 0},
                            {kDataCell, m_rcData, 1, m_nRows, 1, m_nColumns}};
  for (const Region& region : regions) {
    if (!region.area.PtInRect(point)) continue;
    for (int r = region.row1; r <= region.row2; ++r)
      for (int c = region.column1; c <= region.column2; ++c)
        if (::PtInRect(&At(r, c).rect, point)) return Hit{region.kind, r, c};
  }
  return Hit{};
}

// What a drag that began as m_nHitKind shows with the pointer at `hit`;
// an empty rectangle where the two do not go together.
CRect CScheduleCtrl::DragRectFor(const Hit& hit) const {
  switch (hit.kind) {
    case kCorner:
      return m_nHitKind == kCorner ? m_rcData : CRect();
    case kColumnHeading:
      return m_nHitKind == kColumnHeading ? ColumnsRect(m_nStartColumn, hit.column) : CRect();
    case kRowHeading:
      return m_nHitKind == kRowHeading ? RowsRect(m_nStartRow, hit.row) : CRect();
    case kDataCell:
      // A data cell goes with a drag from any region. The start decides the shape: whole columns,
      // whole rows, or the block between the two cells.
      switch (m_nHitKind) {
        case kCorner: return m_rcData;
        case kColumnHeading: return ColumnsRect(m_nStartColumn, hit.column);
        case kRowHeading: return RowsRect(m_nStartRow, hit.row);
        case kDataCell: return CellsRect(m_nStartRow, m_nStartColumn, hit.row, hit.column);
      }
      // Reached when the press itself hit no region, so no start cell exists to span from.
      return CRect();
  }
  return m_rcDrag;  // outside every region the rectangle stays
}

void CScheduleCtrl::OnLButtonDown(UINT, CPoint point) {
  // The cell lookups below need a finished layout, so every mouse handler leaves at once without
  // one.
  if (m_nState != kLaidOut) return;
  ::SetCapture(m_hWnd);
  m_bDragging = TRUE;
  const Hit hit = HitTest(point);
  m_nHitKind = hit.kind;
  m_nStartRow = hit.row;
  m_nStartColumn = hit.column;
  switch (hit.kind) {
    case kCorner: m_rcDrag = m_rcData; break;
    case kColumnHeading: m_rcDrag = ColumnsRect(hit.column, hit.column); break;
    case kRowHeading: m_rcDrag = RowsRect(hit.row, hit.row); break;
    case kDataCell: m_rcDrag = At(hit.row, hit.column).rect; break;
    default: break;
  }
  Draw();
}

void CScheduleCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_nState != kLaidOut) return;
  // A move with no button or modifier key down means that no drag is running; whatever start was
  // remembered is dropped.
  if (nFlags == 0) {
    m_nStartColumn = m_nStartRow = m_nEndColumn = m_nEndRow = 0;
    m_nHitKind = kNone;
    m_bDragging = FALSE;
    return;
  }
  // The comparison is exact: with Shift, Ctrl or another button also down the selection does not
  // follow the pointer.
  if (nFlags != MK_LBUTTON) return;
  const Hit hit = HitTest(point);
  m_rcDrag = DragRectFor(hit);
  if (hit.kind != kNone) {
    m_nEndRow = hit.row;
    m_nEndColumn = hit.column;
  }
  Draw();
}

void CScheduleCtrl::OnLButtonUp(UINT, CPoint point) {
  if (m_nState != kLaidOut) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bDragging = FALSE;
  Draw();
  const Hit hit = HitTest(point);
  // A release counts on a data cell or in the region kind where the press was. From row heading 3
  // to column heading 7 gives kNone, and nothing is painted.
  const int kind = hit.kind == kDataCell || hit.kind == m_nHitKind ? m_nHitKind : kNone;
  switch (hit.kind == kNone ? kNone : kind) {
    case kCorner: Paint(1, 1, m_nRows, m_nColumns); break;
    // Corners go to Paint unsorted: from column heading 5 to a cell of column 2 in 7 rows the call
    // is Paint(1, 5, 7, 2), which covers data columns 1 to 4.
    case kColumnHeading: Paint(1, m_nStartColumn, m_nRows, hit.column); break;
    case kRowHeading: Paint(m_nStartRow, 1, hit.row, m_nColumns); break;
    case kDataCell: Paint(m_nStartRow, m_nStartColumn, hit.row, hit.column); break;
    default: break;
  }
  ClearDrag();
}

// Gives the cells between two heading-inclusive corners the paint colour
// and tells the parent, in data indices.
void CScheduleCtrl::Paint(int row1, int column1, int row2, int column2) {
  // A drag may run up or to the left, so the corners are put in order first; the loops and the
  // record rely on it.
  const int top = std::min(row1, row2), bottom = std::max(row1, row2);
  const int left = std::min(column1, column2), right = std::max(column1, column2);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) At(r, c).value = m_crPaint;
  Draw();
  CWnd* parent = GetParent();
  if (!parent) return;
  NMSCHEDULE record{};
  record.hdr.hwndFrom = m_hWnd;
  record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  record.hdr.code = corvane::controls::kSkinNotifyCode;
  // The record counts data cells from 0, without the headings, hence one less on each index.
  record.nFirstColumn = left - 1;
  record.nFirstRow = top - 1;
  record.nLastColumn = right - 1;
  record.nLastRow = bottom - 1;
  // Sent, not posted: the record lives on this stack frame, so the parent must copy what it wants
  // to keep before it returns.
  parent->SendMessage(WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

void CScheduleCtrl::ClearDrag() {
  m_nStartColumn = m_nStartRow = m_nEndColumn = m_nEndRow = 0;
  m_nHitKind = kNone;
  m_rcDrag.SetRectEmpty();
}

BOOL CScheduleCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  if (!m_bDragging) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
  }
  CPoint point;
  ::GetCursorPos(&point);
  // The message brings no position, so the pointer is read from the system in screen coordinates,
  // while HitTest expects client ones.
  ScreenToClient(&point);
  const Hit hit = HitTest(point);
  if (hit.kind != kNone) ::SetCursor(::LoadCursor(nullptr, hit.kind == m_nHitKind ? IDC_SIZEALL : IDC_NO));
  return TRUE;
}
