// CScheduleCtrl: creation, layout, values, captions and drawing.
#include "setup/controls/schedule_ctrl.h"

#include <algorithm>

#include "setup/controls/skin_cutout.h"

namespace {

constexpr DWORD kScheduleStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// The edge of part `index` of `count` equal parts of `span`, from `origin`.
// Worked out from the index each time (not by adding up widths), so the
// last part ends exactly at origin + span.
int Edge(int origin, int span, int index, int count) {
  // The double keeps index * span from overflowing an int. With origin 30, span 100 and three
  // parts the edges are 30, 63, 96 and 130, so widths can differ by a pixel.
  return origin + static_cast<int>(static_cast<double>(index) * span / count);
}

// Fills from the front until the parts or the captions run out; a null or empty text changes
// nothing. With three captions, "a||c" empties the middle one, "a|b" leaves the third as it was,
// and a fourth part is ignored.
void FillCaptions(std::vector<std::string>& captions, LPCSTR text) {
  if (!text || !*text) return;
  std::string all(text);
  size_t start = 0;
  for (size_t i = 0; i < captions.size(); ++i) {
    const size_t bar = all.find('|', start);
    captions[i] = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) break;
    // After a trailing '|' start equals the text's size, where substr still yields an empty part
    // instead of throwing.
    start = bar + 1;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CScheduleCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CScheduleCtrl::CScheduleCtrl() : m_crPaint(RGB(255, 255, 255)) {}

CScheduleCtrl::~CScheduleCtrl() {
  // The window is destroyed while the bitmaps and vectors its handlers use still exist; CWnd's
  // destructor runs after they are gone.
  if (m_hWnd) DestroyWindow();
}

// The order of the steps matters: the counts come before the cells, since At multiplies by the
// column count, the client rectangle before Layout, and the bitmaps and regions before the first
// Draw.
BOOL CScheduleCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, int nHeadingWidth, int nHeadingHeight,
                           HBITMAP hSkin, const RECT* pColumnHeadingImage, const RECT* pRowHeadingImage,
                           COLORREF crInitial, int nRows, int nColumns) {
  if (!pColumnHeadingImage || !pRowHeadingImage) return FALSE;
  if (nRows < 1 || nColumns < 1) return FALSE;  // no cell to lay out, and no size to divide by
  if (!CWnd::CreateEx(0, nullptr, "", kScheduleStyle, rect, pParentWnd, nID)) return FALSE;
  m_nRows = nRows;
  m_nColumns = nColumns;
  // Row 0 and column 0 hold the headings, so 7 by 24 data cells need 8 * 25 = 200 entries.
  // Captions have no entry for the corner and are indexed one lower than the cells.
  m_Cells.assign(static_cast<size_t>(nRows + 1) * (nColumns + 1), Cell{});
  m_ColumnCaptions.assign(static_cast<size_t>(nColumns), std::string());
  m_RowCaptions.assign(static_cast<size_t>(nRows), std::string());
  // Draw and OnPaint do nothing before this state, so messages sent while the window is being
  // created find no half-built matrix.
  m_nState = kLaidOut;
  GetClientRect(&m_rcClient);
  Layout(nHeadingWidth, nHeadingHeight, crInitial);
  {
    CClientDC dc(this);
    m_Offscreen.DeleteObject();
    // Made from the window's DC to get its colours, as a fresh memory DC would give a monochrome
    // bitmap. The size is kept at 1 or more for an empty client area.
    m_Offscreen.CreateCompatibleBitmap(&dc, std::max(1, m_rcClient.Width()), std::max(1, m_rcClient.Height()));
    m_ColumnHeadingImage.DeleteObject();
    m_RowHeadingImage.DeleteObject();
    // Without a copied piece the image stays without a handle, and DrawHeadings then skips it.
    if (HBITMAP piece = corvane::controls::CopyPiece(dc, hSkin, *pColumnHeadingImage))
      m_ColumnHeadingImage.Attach(piece);
    if (HBITMAP piece = corvane::controls::CopyPiece(dc, hSkin, *pRowHeadingImage)) m_RowHeadingImage.Attach(piece);
  }
  m_szColumnHeadingImage = CSize(corvane::controls::PieceSize(m_ColumnHeadingImage));
  m_szRowHeadingImage = CSize(corvane::controls::PieceSize(m_RowHeadingImage));
  m_rcCorner = At(0, 0).rect;
  m_rcColumnHeadings = CRect(At(0, 1).rect.left, At(0, 1).rect.top, At(0, nColumns).rect.right,
                             At(0, nColumns).rect.bottom);
  m_rcRowHeadings = CRect(At(1, 0).rect.left, At(1, 0).rect.top, At(nRows, 0).rect.right, At(nRows, 0).rect.bottom);
  m_rcData = CellsRect(1, 1, nRows, nColumns);
  Draw();
  return TRUE;
}

// Places every cell, headings included, and resets its value. A cell's right edge and the next
// one's left edge come from the same Edge call, so no gap or overlap appears. If the headings are
// larger than the client area the span is 0 and the data cells become empty rectangles.
void CScheduleCtrl::Layout(int nHeadingWidth, int nHeadingHeight, COLORREF crInitial) {
  const int spanX = std::max(0, m_rcClient.Width() - nHeadingWidth);
  const int spanY = std::max(0, m_rcClient.Height() - nHeadingHeight);
  for (int r = 0; r <= m_nRows; ++r) {
    const int top = r == 0 ? 0 : Edge(nHeadingHeight, spanY, r - 1, m_nRows);
    const int bottom = r == 0 ? nHeadingHeight : Edge(nHeadingHeight, spanY, r, m_nRows);
    for (int c = 0; c <= m_nColumns; ++c) {
      const int left = c == 0 ? 0 : Edge(nHeadingWidth, spanX, c - 1, m_nColumns);
      const int right = c == 0 ? nHeadingWidth : Edge(nHeadingWidth, spanX, c, m_nColumns);
      At(r, c) = Cell{r, c, crInitial, RECT{left, top, right, bottom}};
    }
  }
}

// The two corners may come in any order, as in a drag backwards: (3, 5) and (1, 2) give the
// rectangle from cell (1, 2) to cell (3, 5).
CRect CScheduleCtrl::CellsRect(int row1, int column1, int row2, int column2) const {
  const Cell& first = At(std::min(row1, row2), std::min(column1, column2));
  const Cell& last = At(std::max(row1, row2), std::max(column1, column2));
  return CRect(first.rect.left, first.rect.top, last.rect.right, last.rect.bottom);
}

// --- values and captions ---

COLORREF CScheduleCtrl::GetCellValue(int nRow, int nColumn) const {
  // As a COLORREF, -1 is 0xFFFFFFFF, which no RGB value equals because its top byte is 0.
  if (nRow < 0 || nRow >= m_nRows || nColumn < 0 || nColumn >= m_nColumns) return static_cast<COLORREF>(-1);
  return At(nRow + 1, nColumn + 1).value;
}

void CScheduleCtrl::SetCellValue(int nRow, int nColumn, COLORREF value) {
  if (nRow < 0 || nRow >= m_nRows || nColumn < 0 || nColumn >= m_nColumns) return;
  At(nRow + 1, nColumn + 1).value = value;
}

// Belongs after Create: before it the caption lists have no entries to fill, and Create empties
// them anyway.
BOOL CScheduleCtrl::SetCaptions(LPCSTR lpszColumnCaptions, LPCSTR lpszRowCaptions) {
  FillCaptions(m_ColumnCaptions, lpszColumnCaptions);
  FillCaptions(m_RowCaptions, lpszRowCaptions);
  Redraw();
  return TRUE;
}

void CScheduleCtrl::SetFont(CFont* pFont, BOOL bRedraw) {
  m_Font.Use(pFont);
  if (bRedraw) Redraw();
}

BOOL CScheduleCtrl::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  if (!m_Font.Build(pLogFont)) return FALSE;
  if (bRedraw) Redraw();
  return TRUE;
}

void CScheduleCtrl::Redraw() { Draw(); }

// --- drawing ---

void CScheduleCtrl::Draw() {
  if (m_nState != kLaidOut || !m_hWnd) return;
  CClientDC window(this);
  CDC dc;
  dc.CreateCompatibleDC(&window);
  CBitmap* old = dc.SelectObject(&m_Offscreen);
  DrawHeadings(dc);
  for (int r = 1; r <= m_nRows; ++r)
    for (int c = 1; c <= m_nColumns; ++c) dc.FillSolidRect(&At(r, c).rect, At(r, c).value);
  // The drag is only painted over the cells and their values stay untouched, so drawing again
  // without it brings the old colours back. The lines follow so that they stay visible on top.
  if (m_bDragging && !m_rcDrag.IsRectEmpty()) dc.FillSolidRect(&m_rcDrag, m_crPaint);
  DrawLines(dc);
  // A bitmap can be selected into only one DC at a time, so it is released here for OnPaint to
  // select.
  dc.SelectObject(old);
  Invalidate(FALSE);
}

void CScheduleCtrl::DrawHeadings(CDC& dc) {
  auto stretch = [&](CBitmap& image, CSize size, const CRect& target) {
    if (!image.m_hObject || target.IsRectEmpty()) return;
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* old = source.SelectObject(&image);
    dc.StretchBlt(target.left, target.top, target.Width(), target.Height(), &source, 0, 0, size.cx, size.cy,
                  SRCCOPY);
    source.SelectObject(old);
  };
  // The target starts at 0, so the column image covers the corner cell as well.
  stretch(m_ColumnHeadingImage, m_szColumnHeadingImage,
          CRect(0, 0, At(0, m_nColumns).rect.right, At(0, m_nColumns).rect.bottom));
  dc.SetBkMode(TRANSPARENT);
  // Without a font handle the DC keeps its default font, and oldFont stays null so that nothing is
  // restored at the end.
  HGDIOBJ oldFont = m_Font.Handle() ? dc.SelectObject(static_cast<HGDIOBJ>(m_Font.Handle())) : nullptr;
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  for (int c = 1; c <= m_nColumns; ++c) {
    CRect cell = At(0, c).rect;
    const std::string& caption = m_ColumnCaptions[static_cast<size_t>(c - 1)];
    dc.DrawText(caption.c_str(), static_cast<int>(caption.size()), &cell, kCentred);
  }
  stretch(m_RowHeadingImage, m_szRowHeadingImage, CellsRect(1, 0, m_nRows, 0));
  for (int r = 1; r <= m_nRows; ++r) {
    CRect cell = At(r, 0).rect;
    const std::string& caption = m_RowCaptions[static_cast<size_t>(r - 1)];
    dc.DrawText(caption.c_str(), static_cast<int>(caption.size()), &cell, kCentred);
  }
  if (oldFont) dc.SelectObject(oldFont);
}

// One-pixel black lines at the top of every data row and the left of
// every data column, across the whole matrix.
void CScheduleCtrl::DrawLines(CDC& dc) {
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  for (int r = 1; r <= m_nRows; ++r) {
    // Row r - 1 ends where row r begins, so both ends have the same y and the line is level; r = 1
    // draws it right under the column headings.
    dc.MoveTo(At(r, 0).rect.left, At(r, 0).rect.top);
    dc.LineTo(At(r - 1, m_nColumns).rect.right, At(r - 1, m_nColumns).rect.bottom);
  }
  for (int c = 1; c <= m_nColumns; ++c) {
    dc.MoveTo(At(0, c).rect.left, At(0, c).rect.top);
    dc.LineTo(At(m_nRows, c - 1).rect.right, At(m_nRows, c - 1).rect.bottom);
  }
  dc.SelectObject(old);
}

void CScheduleCtrl::OnPaint() {
  // Constructed before the state check because its BeginPaint validates the update region;
  // returning without it would make Windows send WM_PAINT again and again.
  CPaintDC dc(this);
  if (m_nState != kLaidOut) return;
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* old = source.SelectObject(&m_Offscreen);
  dc.BitBlt(0, 0, m_rcClient.Width(), m_rcClient.Height(), &source, 0, 0, SRCCOPY);
  source.SelectObject(old);
}

BOOL CScheduleCtrl::OnEraseBkgnd(CDC*) { return TRUE; }
