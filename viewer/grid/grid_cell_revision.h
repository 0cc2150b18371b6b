// lyskor::CRevisedCell<Cell>: how the viewer's cells draw, measure, copy
// and reset, written once over the shared cell class it varies (the plain
// cell and the combo cell).
//
// Against the shared cells:
// - Drawing: the margin is taken on all four sides; the image is drawn at
//   the top left only when it fits wholly inside the margins, but the text
//   starts past the image's width whether it was drawn or not; the sort
//   mark is drawn only when it fits without the margins; the content of the
//   focus (or drop-highlighted) cell lies where it lies in any other cell.
// - Printing: the text is clipped to the cell.
// - GetTextExtent: the margin counts once on each side, the font's overhang
//   not at all; a wrapped text is laid out one pixel wider than its widest
//   line; a NULL text, or no DC to measure with, gives the default cell's
//   size; a rotated font swaps the sides and adds four margins to the new
//   height.
// - GetCellExtent: the text extent plus 1 and room for the image with its
//   margins; a fixed cell one more both ways.
// - operator=: a source on the grid's default font leaves the target on
//   the default font (no font of its own).
// - Reset also clears the data value.
#pragma once

#include "setup/controls/grid/grid_cell_combo.h"

namespace lyskor {

template <class Cell>
class CRevisedCell : public Cell {
 public:
  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;
  CSize GetTextExtent(LPCSTR szText, CDC* pDC = nullptr) override;
  CSize GetCellExtent(CDC* pDC) override;

 protected:
  void InsetFocusContent(CRect& /*rect*/) override {}
  UINT PrintTextFormat() const override { return this->GetFormat() | DT_NOPREFIX; }
  void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect) override;
};

extern template class CRevisedCell<::CGridCell>;
extern template class CRevisedCell<::CGridCellCombo>;

}  // namespace lyskor
