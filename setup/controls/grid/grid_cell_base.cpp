/*
 * Draws, prints, measures and copies a cell through its virtual getters. Draw passes one rectangle
 * by reference through the background and edge steps, which narrow it, and DrawContent then places
 * image, sort mark and text in what is left. Rectangles are inclusive, so they grow by one pixel
 * to the right and bottom wherever a GDI call expects exclusive edges. Measuring goes from
 * GetCellExtent through GetTextExtent and MeasureInCellFont down to MeasureText, which needs the
 * font already selected.
 */
#include "setup/controls/grid/grid_cell_base.h"

#include <algorithm>
#include <cstring>

#include "setup/controls/grid/grid_ctrl.h"

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

CGridDefaultCell* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* pGrid = GetGrid();
  if (!pGrid) return nullptr;
  return pGrid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell) {
  // Copying a cell onto itself would not be neutral: its resolved format, font and margin would be
  // stored as its own.
  if (this == &cell) return *this;
  SetGrid(cell.GetGrid());
  SetText(cell.GetText());
  SetImage(cell.GetImage());
  SetData(cell.GetData());
  SetState(cell.GetState());
  SetFormat(cell.GetFormat());
  SetTextColor(cell.GetTextColor());
  SetBackColor(cell.GetBackColor());
  // For a CGridCell source this may be the default cell's font, which the copy then owns, so later
  // changes of the default font no longer reach it. Unset colours arrive as CLR_DEFAULT and still
  // follow the default.
  SetFont(cell.GetFont());
  SetMargin(cell.GetMargin());
  return *this;
}

BOOL CGridCellBase::OnSetCursor() {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CGridCellBase::IsVerticalFont() const {
  const LOGFONT* plf = GetFont();
  // Escapement counts tenths of a degree, so these are text turned a quarter circle either way.
  return plf && (plf->lfEscapement == 900 || plf->lfEscapement == -900);
}

BOOL CGridCellBase::GetImageRect(int nImage, CRect& rect) const {
  CGridCtrl* pGrid = GetGrid();
  CImageList* pList = pGrid ? pGrid->GetImageList() : nullptr;
  if (!pList || nImage < 0) return FALSE;
  IMAGEINFO info{};
  if (!pList->GetImageInfo(nImage, &info)) return FALSE;
  // rcImage is the image's place inside the list's bitmap, so callers may use its size but not its
  // position.
  rect = info.rcImage;
  return TRUE;
}

BOOL CGridCellBase::GetTextRect(LPRECT pRect) {
  CRect image;
  if (pRect && GetImage() >= 0 && GetImageRect(GetImage(), image)) {
    // With an image 16 wide and a margin of 3, the left side moves by 20.
    pRect->left += image.Width() + 1 + static_cast<int>(GetMargin());
  }
  return TRUE;
}

// --- drawing ---

void CGridCellBase::DrawRaisedEdge(CDC* pDC, const CRect& rect) {
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
  CPen dark(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
  CPen* pOld = pDC->SelectObject(&light);
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.left, rect.top);
  pDC->LineTo(rect.left, rect.bottom);
  pDC->SelectObject(&dark);
  // LineTo leaves out its end pixel. Starting again at the top right, the dark pen overpaints the
  // light pixel in that corner.
  pDC->MoveTo(rect.right, rect.top);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->LineTo(rect.left, rect.bottom);
  // Both pens are destroyed on return and must not be selected in the DC by then.
  pDC->SelectObject(pOld);
}

BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  CGridCtrl* pGrid = GetGrid();
  if (!pGrid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  // The steps below leave their font and text colour in the DC; RestoreDC undoes them all, so a
  // step need not clean up after itself.
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  BOOL drawn = FALSE;
  // DrawBackground uses the default cell without a test, so it must be checked first.
  if (GetDefaultCell() && DrawBackground(pDC, rect, bEraseBkgnd)) {
    DrawFixedEdges(pDC, nRow, nCol, rect);
    DrawContent(pDC, nRow, nCol, rect);
    drawn = TRUE;
  }
  pDC->RestoreDC(saved);
  return drawn;
}

BOOL CGridCellBase::DrawBackground(CDC* pDC, CRect& rect, BOOL bEraseBkgnd) {
  CGridCtrl* pGrid = GetGrid();
  CGridDefaultCell* pDefault = GetDefaultCell();
  COLORREF textClr = GetTextColor() == CLR_DEFAULT ? pDefault->GetTextColor() : GetTextColor();
  COLORREF backClr = pDefault->GetBackColor();
  if (GetBackColor() != CLR_DEFAULT) {
    backClr = GetBackColor();
    bEraseBkgnd = TRUE;  // a colour of its own always shows
  }
  const BOOL gridLines = pGrid->GetGridLines() != GRID_LINES_NONE;

  if (IsFocused() || IsDropHighlighted()) {
    if (IsSelected()) {
      backClr = ::GetSysColor(COLOR_HIGHLIGHT);
      textClr = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      bEraseBkgnd = TRUE;
    }
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) pDC->FillSolidRect(rect, backClr);
    // The frame avoids the pixels of the grid lines when there are any and otherwise covers the
    // last column and row. For a rect of (0, 0, 20, 10) its right side is 20 with lines and 21
    // without; either way the rect is back at (0, 0, 20, 10) before the inset makes it (1, 1, 19,
    // 9).
    if (gridLines) {
      rect.right--;
      rect.bottom--;
    }
    if (pGrid->GetFrameFocusCell()) {
      CBrush frame(textClr);
      pDC->FrameRect(rect, &frame);
    }
    pDC->SetTextColor(textClr);
    if (!gridLines) {
      rect.right--;
      rect.bottom--;
    }
    InsetFocusContent(rect);
  } else if (IsSelected()) {
    rect.right++;
    rect.bottom++;
    // The highlight is painted whatever bEraseBkgnd says and hides a background colour of the
    // cell's own.
    pDC->FillSolidRect(rect, ::GetSysColor(COLOR_HIGHLIGHT));
    rect.right--;
    rect.bottom--;
    pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    if (bEraseBkgnd) {
      rect.right++;
      rect.bottom++;
      pDC->FillSolidRect(rect, backClr);
      rect.right--;
      rect.bottom--;
    }
    pDC->SetTextColor(textClr);
  }
  return TRUE;
}

void CGridCellBase::DrawFixedEdges(CDC* pDC, int nRow, int nCol, CRect& rect) {
  CGridCtrl* pGrid = GetGrid();
  if (!IsFixed() || pGrid->GetGridLines() == GRID_LINES_NONE) return;
  const GridCellId focus = pGrid->GetFocusCell();
  // Headings in line with the focus cell look pressed: with the focus at (5, 3), fixed cells of
  // row 5 and of column 3 are sunken. An invalid focus id matches none.
  if (pGrid->GetTrackFocusCell() && pGrid->IsValid(focus) && (focus.row == nRow || focus.col == nCol)) {
    CRect edge = rect;
    edge.right++;
    edge.bottom++;
    pDC->DrawEdge(edge, BDR_SUNKENINNER, BF_RECT);
  } else {
    DrawRaisedEdge(pDC, rect);
  }
  // Keeps the content off the edge lines, whichever kind was drawn.
  rect.DeflateRect(1, 1);
}

void CGridCellBase::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect) {
  CGridCtrl* pGrid = GetGrid();
  if (CFont* pFont = GetFontObject()) pDC->SelectObject(pFont);
  const int margin = static_cast<int>(GetMargin());
  rect.left += margin;
  rect.right -= margin;

  CRect image;
  if (GetImage() >= 0 && GetImageRect(GetImage(), image)) {
    const int width = image.right - image.left + 1;
    const int height = image.bottom - image.top + 1;
    // The image may reach into the margins but is left out when it would pass them. With left 3,
    // right 27, margin 3 and an image 16 wide, width is 17 and 20 <= 33 lets it be drawn; the text
    // then starts at 23.
    if (rect.left + width <= rect.right + 2 * margin && rect.top + height <= rect.bottom + 2 * margin) {
      pGrid->GetImageList()->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
    }
    rect.left += margin + width;
  }

  // Must come before the text, since it takes the mark's width off rect.
  if (nRow == 0 && nCol == pGrid->GetSortColumn()) DrawSortMark(pDC, rect, static_cast<UINT>(margin));
  DrawCellText(pDC, rect);
}

void CGridCellBase::DrawCellText(CDC* pDC, CRect rect) {
  CGridCtrl* pGrid = GetGrid();
  LPCSTR text = GetText();
  if (!text || !*text) return;
  UINT format = GetFormat() | DT_NOPREFIX;
  const LOGFONT* plf = GetFont();
  if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE) && plf &&
      pGrid->GetTextWidths().Width(pDC, *plf, text) <= rect.Width()) {
    format &= ~static_cast<UINT>(DT_END_ELLIPSIS);  // it fits: nothing to cut
  }
  pDC->DrawText(text, -1, rect, format);
}

void CGridCellBase::DrawSortMark(CDC* pDC, CRect& rect, UINT nMargin) {
  CGridCtrl* pGrid = GetGrid();
  const int margin = static_cast<int>(nMargin);
  // Measured in the font DrawContent has selected. A text height of 16 gives 12, and a rect 14
  // high cuts that to 10; with right at 95 and bottom at 16, the ascending triangle then has its
  // corners at (85, 14), (90, 4) and (95, 14).
  int size = pDC->GetTextExtent("M", 1).cy - 4;
  size = std::min(size, rect.Height() - 4);
  const BOOL vertical = IsVerticalFont();
  if (rect.left + size < rect.right + 2 * margin && size > 0) {
    const int y = rect.bottom - size - 2;
    const int x = vertical ? (rect.right - size + rect.left) / 2 : rect.right - size;
    POINT corners[3];
    if (pGrid->GetSortAscending()) {
      corners[0] = {x, y + size};
      corners[1] = {x + size / 2, y};
      corners[2] = {x + size, y + size};
    } else {
      corners[0] = {x, y};
      corners[1] = {x + size / 2, y + size};
      corners[2] = {x + size, y};
    }
    CPen shadow(PS_SOLID, 0, ::GetSysColor(COLOR_3DSHADOW));
    CPen light(PS_SOLID, 0, ::GetSysColor(COLOR_3DHIGHLIGHT));
    CPen* pOld = pDC->SelectObject(&light);
    for (int pass = 0; pass < 2; ++pass) {
      const int d = pass == 0 ? 1 : 0;  // the light copy lies one pixel down-right
      if (pass == 1) pDC->SelectObject(&shadow);
      pDC->MoveTo(corners[0].x + d, corners[0].y + d);
      pDC->LineTo(corners[1].x + d, corners[1].y + d);
      pDC->LineTo(corners[2].x + d, corners[2].y + d);
      pDC->LineTo(corners[0].x + d, corners[0].y + d);
    }
    pDC->SelectObject(pOld);
  }
  // A very low cell can give a negative size, which would widen rect; max turns it into no change.
  if (!vertical) rect.right -= std::max(size, 0);
}

// --- measuring ---

CSize CGridCellBase::MeasureText(CDC* pDC, LPCSTR szText, int nWrapSlack) {
  const CString text(szText);
  const DWORD format = GetFormat();
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    int widest = 0;
    int start = 0;
    // The <= lets an empty text or one ending in a newline have its last, empty line. For
    // "ab\ncde" the passes start at 0 and 3, and start = 7 ends the loop.
    while (start <= text.GetLength()) {
      int end = text.Find('\n', start);
      if (end < 0) end = text.GetLength();
      widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(text.Mid(start, end - start)).cx));
      start = end + 1;
    }
    CRect rect(0, 0, widest + nWrapSlack, 0);
    // DT_CALCRECT draws nothing; it extends the rect's bottom to the height of the laid-out lines.
    pDC->DrawText(text, rect, format | DT_CALCRECT);
    return rect.Size();
  }
  return pDC->GetTextExtent(text);
}

CSize CGridCellBase::DefaultExtent() const {
  CGridDefaultCell* pDefault = GetDefaultCell();
  return pDefault ? CSize(pDefault->GetWidth(), pDefault->GetHeight()) : CSize(0, 0);
}

BOOL CGridCellBase::MeasureInCellFont(LPCSTR szText, CDC* pDC, BOOL bOverhang, int nWrapSlack, CSize& size) {
  CGridCtrl* pGrid = GetGrid();
  CDC* pTaken = nullptr;
  // pTaken is set only for a DC obtained here, so a DC passed in by the caller is never released.
  if (!pDC && pGrid && ::IsWindow(pGrid->GetSafeHwnd())) pDC = pTaken = pGrid->GetDC();
  if (!pDC) return FALSE;
  CFont* pOldFont = nullptr;
  if (CFont* pFont = GetFontObject()) pOldFont = pDC->SelectObject(pFont);
  size = MeasureText(pDC, szText, nWrapSlack);
  if (bOverhang) {
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    size.cx += tm.tmOverhang;
  }
  if (pOldFont) pDC->SelectObject(pOldFont);
  if (pTaken) pGrid->ReleaseDC(pTaken);
  return TRUE;
}

CSize CGridCellBase::GetTextExtent(LPCSTR szText, CDC* pDC) {
  CSize size;
  if (!MeasureInCellFont(szText ? szText : "", pDC, TRUE, 0, size)) return DefaultExtent();
  const int margin = static_cast<int>(GetMargin());
  size.cx += 4 * margin;
  size.cy += 2 * margin;
  // Turned text swaps its sides. A text of 40 x 13 with margin 3 is 52 x 19 lying flat and 19 x 64
  // when vertical.
  if (IsVerticalFont()) size = CSize(size.cy, size.cx + 4 * margin);
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC) {
  CSize size = GetTextExtent(GetText(), pDC);
  CRect image;
  if (GetImage() >= 0 && GetImageRect(GetImage(), image)) {
    size.cx += image.Width() + 1;
    // The image adds to the width but only competes for the height: 52 x 19 with a 16 x 20 image
    // gives 69 x 21. The explicit LONG is needed because the two arguments differ in type.
    size.cy = std::max<LONG>(size.cy, image.Height() + 1);
  }
  return size;
}

// --- printing ---

BOOL CGridCellBase::Print(CDC* pDC, int /*nRow*/, int /*nCol*/, CRect rect) {
  // Selection and focus are not consulted, so a highlighted cell prints like its neighbours.
  CGridCtrl* pGrid = GetGrid();
  if (!pGrid || !pDC || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  CGridDefaultCell* pDefault = GetDefaultCell();
  if (!pDefault) return FALSE;
  const int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);

  COLORREF textClr = RGB(0, 0, 0);
  if (pGrid->GetShadedPrintOut()) {
    const BOOL ownBack = GetBackColor() != CLR_DEFAULT;
    COLORREF backClr = CLR_DEFAULT;
    if (IsFixed()) {
      backClr = ownBack ? GetBackColor() : pDefault->GetBackColor();
      // A heading's own text colour counts only together with a background of its own; otherwise
      // both come from the default cell.
      textClr = ownBack && GetTextColor() != CLR_DEFAULT ? GetTextColor() : pDefault->GetTextColor();
    } else {
      // An ordinary cell is filled only when its background differs from the default one, so plain
      // cells leave the paper bare.
      if (ownBack && GetBackColor() != pDefault->GetBackColor()) backClr = GetBackColor();
      const BOOL ownText = GetTextColor() != CLR_DEFAULT && GetTextColor() != pDefault->GetTextColor();
      if ((ownBack || ownText) && GetTextColor() != CLR_DEFAULT) textClr = GetTextColor();
    }
    // On a two-colour device without a fill, the text is darkened channel by channel: white
    // becomes (76, 150, 28).
    if (pDC->GetDeviceCaps(NUMCOLORS) == 2 && backClr == CLR_DEFAULT) {
      textClr = RGB(static_cast<int>(GetRValue(textClr) * 0.30), static_cast<int>(GetGValue(textClr) * 0.59),
                    static_cast<int>(GetBValue(textClr) * 0.11));
    }
    if (backClr != CLR_DEFAULT) {
      CRect fill = rect;
      fill.right++;
      fill.bottom++;
      pDC->FillSolidRect(fill, backClr);
    }
  }
  pDC->SetTextColor(textClr);
  if (CFont* pFont = GetFontObject()) pDC->SelectObject(pFont);

  if (IsFixed() && pGrid->GetGridLines() != GRID_LINES_NONE) {
    DrawRaisedEdge(pDC, rect);
    rect.DeflateRect(1, 1);
  }

  const int margin = static_cast<int>(GetMargin());
  rect.left += margin;
  rect.right -= margin;
  CRect image;
  if (GetImage() >= 0 && GetImageRect(GetImage(), image)) {
    // Unlike DrawContent, there is no test whether the image fits.
    pGrid->GetImageList()->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
    rect.left += margin + image.Width();
  }
  LPCSTR text = GetText();
  // A cell class may answer null for no text, hence the empty string.
  pDC->DrawText(text ? text : "", -1, rect, PrintTextFormat());
  pDC->RestoreDC(saved);
  return TRUE;
}
