/*
 * Measures, draws, copies and resets a viewer cell on top of the shared cell class it derives
 * from. Measuring is a chain: the cell extent starts from the virtual text extent, margins
 * included, and adds the picture's room. Drawing takes the same margin off the rectangle and hands
 * the narrowed rectangle on from picture to sort mark to text, so the order of these steps
 * matters.
 */
#include "viewer/grid/grid_cell_revision.h"

#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

namespace lyskor {

template <class Cell>
CGridCellBase& CRevisedCell<Cell>::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  Cell::operator=(cell);
  // The source's font resolved through its default cell would otherwise
  // become a font of the target's own, no longer following the grid's.
  if (cell.HasDefaultFont()) this->SetFont(nullptr);
  return *this;
}

template <class Cell>
void CRevisedCell<Cell>::Reset() {
  Cell::Reset();
  this->m_lParam = 0;
}

template <class Cell>
CSize CRevisedCell<Cell>::GetTextExtent(LPCSTR szText, CDC* pDC) {
  CSize size;
  if (!szText || !this->MeasureInCellFont(szText, pDC, FALSE, 1, size)) return this->DefaultExtent();
  const int margin = static_cast<int>(this->GetMargin());
  size.cx += 2 * margin;
  size.cy += 2 * margin;
  // With a margin of 3, a text of 20 by 12 becomes 26 by 18, and a rotated font turns that into 18
  // by 38 (26 + 12).
  if (this->IsVerticalFont()) return CSize(size.cy, size.cx + 4 * margin);
  return size;
}

template <class Cell>
CSize CRevisedCell<Cell>::GetCellExtent(CDC* pDC) {
  const CSize text = this->GetTextExtent(this->GetText(), pDC);
  const int margin = static_cast<int>(this->GetMargin());
  CSize image(0, 0);
  CRect rect;
  if (this->GetImage() >= 0 && this->GetImageRect(this->GetImage(), rect)) {
    // The text width already holds two margins; only a wider text needs a further gap beside the
    // picture.
    image.cx = rect.Width() + (2 * margin < text.cx ? margin : 0);
    image.cy = rect.Height() + 2 * margin;
  }
  CSize size(text.cx + 1 + image.cx, std::max(text.cy, image.cy) + 1);
  if (this->IsFixed()) {
    ++size.cx;
    ++size.cy;
  }
  return size;
}

template <class Cell>
void CRevisedCell<Cell>::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect) {
  ::CGridCtrl* pGrid = this->GetGrid();
  if (CFont* pFont = this->GetFontObject()) pDC->SelectObject(pFont);
  const int margin = static_cast<int>(this->GetMargin());
  rect.DeflateRect(margin, margin);
  // Right and bottom become exclusive here: (0, 0, 79, 19) with a margin of 3 ends as (3, 3, 77,
  // 17), 14 pixels high.
  rect.right++;
  rect.bottom++;
  // A clipped picture would be worse than none; the text keeps its place.
  CRect image;
  if (this->GetImage() >= 0 && this->GetImageRect(this->GetImage(), image) && rect.left + image.Width() <= rect.right &&
      rect.top + image.Height() <= rect.bottom) {
    pGrid->GetImageList()->Draw(pDC, this->GetImage(), rect.TopLeft(), ILD_NORMAL);
  }
  if (nRow == 0 && nCol == pGrid->GetSortColumn()) this->DrawSortMark(pDC, rect, 0);
  this->GetTextRect(rect);
  rect.right++;
  rect.bottom++;
  this->DrawCellText(pDC, rect);
}

// The bodies exist only here and the header declares both instantiations extern, so a further cell
// class needs a line in each place to link.
template class CRevisedCell<::CGridCell>;
template class CRevisedCell<::CGridCellCombo>;

}  // namespace lyskor
