// Printing: page layout, the bands of a page, header and footer.
#include <algorithm>
#include <ctime>

#include "setup/controls/grid/grid_ctrl.h"

#ifndef OUT_CHARACTER_PRECIS
// Lays a grid out on pages and prints them one at a time. OnBeginPrinting makes the font, fixes
// the logical page size and counts the pages; OnPrint relies on those stored measures, maps the
// logical page onto the paper and finds the page's first row and column with FirstOfBlock;
// OnEndPrinting drops the font. Each band is drawn after the window origin has been moved to its
// place, so the order of the origin changes matters. BlockCount and FirstOfBlock must break sizes
// by the same rule, or page count and page contents would disagree.
#define OUT_CHARACTER_PRECIS 2
#endif
#ifndef CLIP_CHARACTER_PRECIS
#define CLIP_CHARACTER_PRECIS 1
#endif

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kAlphabetLength = 52;
constexpr UINT kBandText = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;

// How many blocks sizes[first..] fill when each block holds what fits in
// `room` and a size that does not fit starts the next block.
int BlockCount(const std::vector<UINT>& sizes, int first, int room) {
  int blocks = 1;
  long sum = 0;
  for (size_t i = static_cast<size_t>(first); i < sizes.size(); ++i) {
    sum += sizes[i];
    // With sizes 120, 120, 120 and room 300 the third brings the sum to 360, so it opens block two
    // and the sum restarts at 120, not 0.
    if (sum > room) {
      ++blocks;
      sum = sizes[i];
    }
  }
  return blocks;
}

// The print font made bold, for header and footer.
void MakeBold(CFont& printerFont, CFont& bold) {
  LOGFONT lf{};
  printerFont.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&lf);
}

}  // namespace

// Takes each value only when it is 0 or more; a negative argument keeps the present setting. The
// values are counted in characters of the print font, since the page layout multiplies them by
// m_CharSize.
void CGridCtrl::SetPrintMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin,
                                int nTopMargin, int nBottomMargin, int nGap) {
  auto store = [](int& field, int value) {
    if (value > -1) field = value;
  };
  store(m_nHeaderHeight, nHeaderHeight);
  store(m_nFooterHeight, nFooterHeight);
  store(m_nLeftMargin, nLeftMargin);
  store(m_nRightMargin, nRightMargin);
  store(m_nTopMargin, nTopMargin);
  store(m_nBottomMargin, nBottomMargin);
  store(m_nGap, nGap);
}

// Finds the index where a zero-based block starts by replaying the sums of BlockCount. For five
// sizes of 120, first 0 and room 300, block 1 starts at index 2 and block 2 at index 4. A block of
// 0 or less gives first; one past the end gives the number of sizes.
int CGridCtrl::FirstOfBlock(const std::vector<UINT>& sizes, int first, int block, int room) {
  if (block <= 0) return first;
  int count = 0;
  long sum = 0;
  for (int i = first; i < static_cast<int>(sizes.size()); ++i) {
    sum += sizes[i];
    if (sum > room) {
      if (++count == block) return i;
      sum = sizes[i];
    }
  }
  return static_cast<int>(sizes.size());
}

// Prepares the state that OnPrint reads. Without a device context, print info or a window it
// returns before changing anything, so the page limit stays as the caller left it.
void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  CDC* pScreenDC = pDC && pInfo && ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  if (!pScreenDC) return;
  const CSize printerDpi(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
  const CSize screenDpi(pScreenDC->GetDeviceCaps(LOGPIXELSX), pScreenDC->GetDeviceCaps(LOGPIXELSY));

  m_PrinterFont.DeleteObject();
  m_PrinterFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  m_CharSize = pDC->GetTextExtent(kAlphabet, kAlphabetLength);
  m_CharSize.cx /= kAlphabetLength;
  const int nMargins = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;

  m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  if (m_bWysiwygPrinting) {
    // Paper pixels become screen pixels, then three quarters of them, which enlarges the print by
    // a third: 4800 pixels at 600 dpi with a 96 dpi screen give 768, then 576. Multiplying before
    // dividing limits integer rounding.
    m_LogicalPageSize.cx = m_PaperSize.cx * screenDpi.cx / printerDpi.cx * 3 / 4;
    m_LogicalPageSize.cy = m_PaperSize.cy * screenDpi.cy / printerDpi.cy * 3 / 4;
  } else {
    m_LogicalPageSize.cx = GetTotalWidth() + nMargins;
    m_LogicalPageSize.cy = MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
  }
  m_nPageHeight = m_LogicalPageSize.cy - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy -
                  GetFixedRowHeight();
  m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnWidth() - nMargins;

  int nPages = BlockCount(m_arRowHeights, m_nFixedRows, m_nPageHeight);
  m_nPageMultiplier = 1;
  if (m_bWysiwygPrinting) {
    // Only this mode runs pages across, so the total is row blocks times column blocks: 2 and 3
    // make 6 pages.
    m_nPageMultiplier = BlockCount(m_arColWidths, m_nFixedCols, m_nPageWidth);
    nPages *= m_nPageMultiplier;
  }
  pInfo->SetMaxPage(static_cast<UINT>(nPages));
  pInfo->m_nCurPage = 1;
  ReleaseDC(pScreenDC);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo || !m_PrinterFont.GetSafeHandle()) return;
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  const int nMargins = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  // The mode has to be set first, because the extents below are ignored under fixed mappings. The
  // negative origin then shifts the output right by the left margin.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(m_LogicalPageSize);
  pDC->SetViewportExt(m_PaperSize);
  pDC->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, 0);

  pInfo->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - nMargins, m_nHeaderHeight * m_CharSize.cy);
  PrintHeader(pDC, pInfo);
  pDC->OffsetWindowOrg(0, -(m_nHeaderHeight + m_nGap) * m_CharSize.cy - GetFixedRowHeight());

  const int across = m_nPageMultiplier > 0 ? m_nPageMultiplier : 1;
  const int page = static_cast<int>(pInfo->m_nCurPage);
  // Pages run across before they run down. With 3 across, page 5 gives row block (5 + 2) / 3 - 1 =
  // 1 and column block 4 % 3 = 1, the second of each.
  const int rowBlock = (page + across - 1) / across - 1;
  const int colBlock = (page - 1) % across;
  m_nPrintRow = FirstOfBlock(m_arRowHeights, m_nFixedRows, rowBlock, m_nPageHeight);
  m_nPrintColumn = FirstOfBlock(m_arColWidths, m_nFixedCols, colBlock, m_nPageWidth);

  PrintFixedColumnBand(pDC, pInfo);

  // Column headings above the data: with the fixed columns on the first
  // block of columns (or on every block, with the heading corner on every
  // page), lined up with the block's data columns on the others.
  const int fixedWidth = GetFixedColumnWidth();
  const int dataColumn = m_nPrintColumn;
  if (colBlock == 0 || m_bHeadingCornerOnEveryPage) {
    pDC->OffsetWindowOrg(0, GetFixedRowHeight());
    // The band includes the fixed columns here, so its room grows by their width.
    // PrintFixedRowBand reads the member itself, which must be put back before the data rows are
    // measured against it.
    m_nPageWidth += fixedWidth;
    if (colBlock == 0) m_nPrintColumn = 0;
    PrintFixedRowBand(pDC, pInfo);
    m_nPageWidth -= fixedWidth;
    m_nPrintColumn = dataColumn;
    pDC->OffsetWindowOrg(0, -GetFixedRowHeight());
  } else {
    pDC->OffsetWindowOrg(-fixedWidth, GetFixedRowHeight());
    PrintFixedRowBand(pDC, pInfo);
    pDC->OffsetWindowOrg(fixedWidth, -GetFixedRowHeight());
  }

  int top = 0;
  for (int row = m_nPrintRow; row < m_nRows; ++row) {
    const int height = GetRowHeight(row);
    if (top + height > m_nPageHeight) break;
    if (height == 0) continue;
    int left = fixedWidth;
    for (int col = m_nPrintColumn; col < m_nCols; ++col) {
      const int width = GetColumnWidth(col);
      // left starts after the fixed columns but m_nPageWidth covers data columns only, hence the
      // subtraction.
      if (left - fixedWidth + width > m_nPageWidth) break;
      if (width == 0) continue;
      const CRect rect(left, top, left + width, top + height);
      if (CGridCellBase* pCell = GetCell(row, col)) pCell->Print(pDC, row, col, rect);
      PrintCellLines(pDC, rect, row, col, row == m_nPrintRow, col == m_nPrintColumn);
      left += width;
    }
    top += height;
  }

  pInfo->m_rectDraw.top = 0;
  pInfo->m_rectDraw.bottom = m_nFooterHeight * m_CharSize.cy;
  // Puts logical 0 at the top of the footer: with a page of 800 units and a footer of 30, it lands
  // 770 units down.
  pDC->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, -m_LogicalPageSize.cy + m_nFooterHeight * m_CharSize.cy);
  PrintFooter(pDC, pInfo);
  pDC->SetWindowOrg(0, 0);
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) { m_PrinterFont.DeleteObject(); }

// Neighbouring cells share their edges, so each draws only its right and bottom lines; row 0 and
// column 0 add the outer top and left ones. Away from the page's first row or column a line starts
// one unit early, to close the joint with the cell before.
void CGridCtrl::PrintCellLines(CDC* pDC, const CRect& rect, int nRow, int nCol, BOOL bFirstRow, BOOL bFirstCol) {
  if (m_nGridLines == GRID_LINES_HORZ || m_nGridLines == GRID_LINES_BOTH) {
    pDC->MoveTo(bFirstCol ? rect.left : rect.left - 1, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    if (nRow == 0) {
      pDC->MoveTo(rect.left, rect.top);
      pDC->LineTo(rect.right, rect.top);
    }
  }
  if (m_nGridLines == GRID_LINES_VERT || m_nGridLines == GRID_LINES_BOTH) {
    pDC->MoveTo(rect.right, bFirstRow ? rect.top : rect.top - 1);
    pDC->LineTo(rect.right, rect.bottom);
    if (nCol == 0) {
      pDC->MoveTo(rect.left, rect.top);
      pDC->LineTo(rect.left, rect.bottom);
    }
  }
}

void CGridCtrl::PrintFixedRowBand(CDC* pDC, CPrintInfo* /*pInfo*/) {
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  // The heading corner goes first when the page's columns begin after it.
  const int first = m_bHeadingCornerOnEveryPage && m_nPrintColumn > m_nFixedCols ? 0 : m_nPrintColumn;
  int top = 0;
  for (int row = 0; row < m_nFixedRows; ++row) {
    const int height = GetRowHeight(row);
    if (height == 0) continue;
    int left = 0;
    for (int col = first; col < m_nCols; ++col) {
      // After the fixed columns the loop jumps to the block's first data column: with 1 fixed
      // column and a block from 5, the order is 0, 5, 6. When m_nPrintColumn is 0, std::max leaves
      // col where it is.
      if (col == m_nFixedCols) col = std::max(col, m_nPrintColumn);
      const int width = GetColumnWidth(col);
      if (left + width > m_nPageWidth) break;
      if (width == 0) continue;
      const CRect rect(left, top, left + width, top + height);
      if (CGridCellBase* pCell = GetCell(row, col)) pCell->Print(pDC, row, col, rect);
      PrintCellLines(pDC, rect, row, col, row == 0, col == first);
      left += width;
    }
    top += height;
  }
  pDC->SelectObject(pOldFont);
}

// Prints the fixed columns beside the page's data, starting at m_nPrintRow. Its stop test must
// match the one for data rows in OnPrint, or the two would show different rows.
void CGridCtrl::PrintFixedColumnBand(CDC* pDC, CPrintInfo* /*pInfo*/) {
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  int top = 0;
  for (int row = m_nPrintRow; row < m_nRows; ++row) {
    const int height = GetRowHeight(row);
    if (top + height > m_nPageHeight) break;
    if (height == 0) continue;
    int left = 0;
    for (int col = 0; col < m_nFixedCols; ++col) {
      const int width = GetColumnWidth(col);
      if (width == 0) continue;
      const CRect rect(left, top, left + width, top + height);
      if (CGridCellBase* pCell = GetCell(row, col)) pCell->Print(pDC, row, col, rect);
      PrintCellLines(pDC, rect, row, col, row == m_nPrintRow, col == 0);
      left += width;
    }
    top += height;
  }
  pDC->SelectObject(pOldFont);
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
  CFont boldFont;
  MakeBold(m_PrinterFont, boldFont);
  CFont* pOldFont = pDC->SelectObject(&boldFont);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rect(pInfo->m_rectDraw);
  CString title;
  title.LoadString(AFX_IDS_APP_TITLE);
  pDC->DrawText(title, &rect, DT_CENTER | kBandText);
  CString owner;
  // The nearest ancestor with a title names the print; if none has one, the text stays empty.
  for (CWnd* pWnd = GetParent(); pWnd; pWnd = pWnd->GetParent()) {
    pWnd->GetWindowText(owner);
    if (!owner.IsEmpty()) break;
  }
  pDC->DrawText(owner, &rect, DT_RIGHT | kBandText);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(pOldFont);
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  pDC->MoveTo(rect.left, rect.bottom);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->SelectObject(pOldPen);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
  CRect rect(pInfo->m_rectDraw);
  CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
  pDC->MoveTo(rect.left, rect.top);
  pDC->LineTo(rect.right, rect.top);
  pDC->SelectObject(pOldPen);

  CFont boldFont;
  MakeBold(m_PrinterFont, boldFont);
  CFont* pOldFont = pDC->SelectObject(&boldFont);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CString page;
  page.Format("Page %d of %d", static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
  pDC->DrawText(page, &rect, DT_LEFT | kBandText);
  char date[128] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%c", &local);
  pDC->DrawText(CString(date), &rect, DT_RIGHT | kBandText);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(pOldFont);
}
