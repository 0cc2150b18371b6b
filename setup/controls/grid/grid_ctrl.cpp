// Creation, window class, messages of the window's life and notifications.
#include "setup/controls/grid/grid_ctrl.h"

#include "platform/mfc/ole_data.h"

// Creates the grid object and its window, follows font and system colour changes, and sends
// notifications. The object comes first: the constructor sets up default cells and counts, and the
// window follows through Create or subclassing, with PreSubclassWindow attaching the companions.
// The Send methods each supply their own record and share SendRecord, which delivers it
// synchronously and hands back the receiver's answer.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_SIZE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_ERASEBKGND()
  ON_COMMAND(ID_EDIT_SELECT_ALL, &CGridCtrl::OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CGridCtrl::OnUpdateEditSelectAll)
  ON_WM_SYSKEYDOWN()
  ON_WM_SETCURSOR()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(WM_SYSCOLORCHANGE, &CGridCtrl::OnSysColorChange)
  ON_WM_CAPTURECHANGED()
  ON_COMMAND(ID_EDIT_COPY, &CGridCtrl::OnEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CGridCtrl::OnUpdateEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CGridCtrl::OnEditCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CGridCtrl::OnUpdateEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CGridCtrl::OnEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CGridCtrl::OnUpdateEditPaste)
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_SETFONT, &CGridCtrl::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CGridCtrl::OnGetFont)
  ON_NOTIFY(LVN_ENDLABELEDIT, IDC_GRID_INPLACE, &CGridCtrl::OnCellEditEnded)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_crWindowText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_crWindowColour(::GetSysColor(COLOR_WINDOW)),
      m_cr3DFace(::GetSysColor(COLOR_3DFACE)),
      m_crShadow(::GetSysColor(COLOR_3DSHADOW)),
      m_crGridBkColour(m_crShadow),
      m_crGridLineColour(RGB(0xC0, 0xC0, 0xC0)),
      m_pRtcDefault(RUNTIME_CLASS(CGridCell)),
      m_nRowsPerWheelNotch(static_cast<UINT>(GetWheelScrollLines())) {
  RegisterWindowClass();
  InitOle();
  ResetDefaultCells();
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  SetTitleTipTextClr(CLR_DEFAULT);
  SetTitleTipBackClr(CLR_DEFAULT);
}

CGridCtrl::~CGridCtrl() {
  // The window is destroyed here, while the object is still a CGridCtrl, so messages sent by the
  // destruction reach this class's handlers; by then the items and companions have been released.
  DeleteAllItems();
  ReleaseCompanions();
  DestroyWindow();
}

BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASS wndcls{};
  if (::GetClassInfo(nullptr, GRIDCTRL_CLASSNAME, &wndcls)) return TRUE;
  wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  // DefWindowProc lets a dialog template create a bare window of this class; grid behaviour starts
  // when a CGridCtrl subclasses it.
  wndcls.lpfnWndProc = ::DefWindowProc;
  wndcls.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
  wndcls.lpszClassName = GRIDCTRL_CLASSNAME;
  return ::RegisterClass(&wndcls) != 0;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (!RegisterWindowClass()) return FALSE;
  if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  ResetScrollBars();
  return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  PrepareSubclass();
}

void CGridCtrl::PrepareSubclass() {
  // One flag for all grids: a call nested inside another returns at once, so a style change that
  // leads back here cannot attach the companions twice.
  static bool s_busy = false;
  if (s_busy) return;
  s_busy = true;
  AttachCompanions();
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  s_busy = false;
}

int CGridCtrl::GetWheelScrollLines() {
  UINT lines = 0;
  // Scrolling by pages is reported as UINT_MAX, which becomes -1 here and UINT_MAX again in the
  // constructor's cast; 3 stands in when the system gives no answer.
  if (::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return static_cast<int>(lines);
  return 3;
}

// --- messages ---

UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  // With Ctrl held, Tab is not claimed, which leaves the key to the dialog.
  if (m_bHandleTabKey && !(::GetKeyState(VK_CONTROL) & 0x8000)) code |= DLGC_WANTTAB;
  return code;
}

// The whole client area is painted by OnDraw; erasing first would flicker.
BOOL CGridCtrl::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM /*lParam*/) {
  const LRESULT result = Default();
  LOGFONT lf{};
  // GetObject answers the number of bytes copied, so a null or non-font handle leaves the cell
  // fonts as they are.
  if (wParam && ::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(LOGFONT), &lf) == sizeof(LOGFONT)) {
    m_cellDefault.SetFont(&lf);
    m_cellFixedColDef.SetFont(&lf);
    m_cellFixedRowDef.SetFont(&lf);
    m_cellFixedRowColDef.SetFont(&lf);
    Refresh();
  }
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_cellDefault.GetFontObject()->GetSafeHandle());
}

LRESULT CGridCtrl::OnSysColorChange(WPARAM, LPARAM) {
  Default();
  for (CGridDefaultCell* pCell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    // A default cell follows the system only while its colour equals the previous system colour:
    // black text changes with the scheme if window text was black, red text stays red. The members
    // must therefore keep their old values until these comparisons are done.
    if (pCell->GetTextColor() == m_crWindowText) pCell->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    if (pCell->GetBackColor() == m_crWindowColour) pCell->SetBackColor(::GetSysColor(COLOR_WINDOW));
  }
  if (m_crGridBkColour == m_crShadow) m_crGridBkColour = ::GetSysColor(COLOR_3DSHADOW);
  m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
  m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
  m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
  return 0;
}

// --- notifications ---

namespace {

// The owner, else the parent; NULL when the grid or that window is gone.
CWnd* NotifyTarget(const CGridCtrl* pGrid) {
  if (!::IsWindow(pGrid->GetSafeHwnd())) return nullptr;
  CWnd* pTarget = pGrid->GetOwner();
  return pTarget && ::IsWindow(pTarget->GetSafeHwnd()) ? pTarget : nullptr;
}

// Record must begin with an NMHDR named hdr, since the receiver gets only the record's address. It
// may live on the caller's stack because SendMessage returns after the handling. A result of 0 can
// also mean that there was no target.
template <typename Record>
LRESULT SendRecord(const CGridCtrl* pGrid, Record& record, UINT code) {
  CWnd* pTarget = NotifyTarget(pGrid);
  if (!pTarget) return 0;
  record.hdr.hwndFrom = pGrid->GetSafeHwnd();
  record.hdr.idFrom = static_cast<UINT_PTR>(pGrid->GetDlgCtrlID());
  record.hdr.code = code;
  return pTarget->SendMessage(WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

}  // namespace

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage) const {
  GridCellNotify notify{};
  notify.iRow = nRow;
  notify.iColumn = nCol;
  return SendRecord(this, notify, static_cast<UINT>(nMessage));
}

// The caller's own record is sent, so whatever the parent writes into it is there on return;
// pNotify must not be null.
LRESULT CGridCtrl::SendDisplayRequestToParent(GridEditNotify* pNotify) const {
  return SendRecord(this, *pNotify, LVN_GETDISPINFO);
}

LRESULT CGridCtrl::SendCacheHintToParent(const GridCellRange& range) const {
  GridRangeHint hint{};
  hint.range = range;
  return SendRecord(this, hint, LVN_ODCACHEHINT);
}
