/*
 * Stores a cell's own values and resolves the unset ones through the grid's default cell at the
 * moment they are asked for, so a later change of the default shows at once. A cell's LOGFONT is
 * paired with a font object made on demand, while the default cell makes its font immediately
 * because its margin and size are measured from it. An edit runs from Edit through MakeEditor to
 * OnEndEdit, with m_bEditing and m_pEditWnd describing the open editor in between.
 */
#include "setup/controls/grid/grid_cell.h"

#include "setup/controls/grid/grid_cell_edit.h"
#include "setup/controls/grid/grid_ctrl.h"

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

// --- CGridCell ---

CGridCell::CGridCell() { CGridCell::Reset(); }

CGridCell::~CGridCell() = default;

void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_nImage = -1;
  m_nFormat = static_cast<DWORD>(-1);
  m_nMargin = static_cast<UINT>(-1);
  m_crFgClr = CLR_DEFAULT;
  m_crBkClr = CLR_DEFAULT;
  m_bEditing = FALSE;
  // Without a grid no default cell can be found, so until SetGrid is called the unset format and
  // margin read as 0 and the font as null.
  m_pGrid = nullptr;
  m_pEditWnd = nullptr;
  m_plfFont.reset();
  m_pFontObject.reset();
}

void CGridCell::SetFont(const LOGFONT* plf) {
  // The cached font object goes in either case: it was made from the old LOGFONT, and
  // GetFontObject would go on returning it.
  m_pFontObject.reset();
  if (!plf) {
    m_plfFont.reset();
    return;
  }
  if (!m_plfFont) m_plfFont = std::make_unique<LOGFONT>();
  *m_plfFont = *plf;
}

DWORD CGridCell::GetFormat() const {
  if (m_nFormat != static_cast<DWORD>(-1)) return m_nFormat;
  const CGridDefaultCell* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetFormat() : 0;
}

const LOGFONT* CGridCell::GetFont() const {
  if (m_plfFont) return m_plfFont.get();
  const CGridDefaultCell* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
  if (m_plfFont) {
    if (!m_pFontObject) {
      m_pFontObject = std::make_unique<CFont>();
      m_pFontObject->CreateFontIndirect(m_plfFont.get());
    }
    return m_pFontObject.get();
  }
  const CGridDefaultCell* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetFontObject() : nullptr;
}

UINT CGridCell::GetMargin() const {
  if (m_nMargin != static_cast<UINT>(-1)) return m_nMargin;
  const CGridDefaultCell* pDefault = GetDefaultCell();
  return pDefault ? pDefault->GetMargin() : 0;
}

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint /*point*/, UINT nID, UINT nChar) {
  if (!m_pGrid) return FALSE;
  const DWORD format = GetFormat();
  DWORD style = ES_LEFT;
  // DT_LEFT is 0 and cannot be tested as a bit, so left is what remains when neither other flag is
  // set.
  if (format & DT_RIGHT) {
    style = ES_RIGHT;
  } else if (format & DT_CENTER) {
    style = ES_CENTER;
  }
  m_bEditing = TRUE;
  // The editor deletes itself when its window goes; a window that could
  // not be made leaves no editor behind and no editing flag.
  CWnd* pEdit = MakeEditor(rect, style, nID, nRow, nCol, nChar);
  if (!::IsWindow(pEdit->GetSafeHwnd())) {
    delete pEdit;
    m_bEditing = FALSE;
    return FALSE;
  }
  m_pEditWnd = pEdit;
  return TRUE;
}

CWnd* CGridCell::MakeEditor(const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, UINT nChar) {
  return new CGridCellEdit(m_pGrid, rect, dwStyle, nID, nRow, nCol, GetText(), nChar);
}

void CGridCell::EndEdit() {
  // The cast relies on MakeEditor having returned a CGridCellEdit; a derived cell that makes
  // another kind of window must override EndEdit too. The pointer is not cleared here but in
  // OnEndEdit.
  if (m_pEditWnd) static_cast<CGridCellEdit*>(m_pEditWnd)->EndEdit();
}

void CGridCell::OnEndEdit() {
  m_bEditing = FALSE;
  m_pEditWnd = nullptr;
}

// --- CGridDefaultCell ---

CGridDefaultCell::CGridDefaultCell() {
  // A concrete format makes GetFormat answer from this cell instead of looking for a further
  // default cell.
  m_nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  m_crFgClr = CLR_DEFAULT;
  m_crBkClr = CLR_DEFAULT;
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof(NONCLIENTMETRICS);
  if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NONCLIENTMETRICS), &ncm, 0)) {
    CGridDefaultCell::SetFont(&ncm.lfMessageFont);
  }
}

CGridDefaultCell::~CGridDefaultCell() { m_Font.DeleteObject(); }

void CGridDefaultCell::SetFont(const LOGFONT* plf) {
  // Null is ignored, where an ordinary cell would drop its font: there is no further cell to take
  // one from.
  if (!plf) return;
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(plf);
  CGridCell::SetFont(plf);

  HDC screen = ::GetDC(HWND());
  if (!screen) {
    SetMargin(3);
    SetWidth(40);
    SetHeight(16);
    return;
  }
  HGDIOBJ old = ::SelectObject(screen, m_Font.GetSafeHandle());
  SIZE blank{}, sample{};
  ::GetTextExtentPoint32(screen, " ", 1, &blank);
  ::GetTextExtentPoint32(screen, " XXXXXXXXXXXX ", 14, &sample);
  ::SelectObject(screen, old);
  ::ReleaseDC(HWND(), screen);
  SetMargin(static_cast<UINT>(blank.cx));
  SetWidth(sample.cx);
  // Integer arithmetic: a sample 13 high gives 39 / 2 = 19.
  SetHeight(sample.cy * 3 / 2);
}
