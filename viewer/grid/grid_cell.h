// lyskor::CGridCell: the viewer's grid cell, the shared CGridCell drawn
// and measured as CRevisedCell says, and edited with the viewer's editor
// (lyskor::CGridCellEdit).
//
// Edit on a cell whose editor is already open opens no second one: the
// character goes to the open editor as WM_CHAR (when there is one) and the
// answer is TRUE.
#pragma once

#include "viewer/grid/grid_cell_revision.h"

namespace lyskor {

class CGridCell : public CRevisedCell<::CGridCell> {
  DECLARE_DYNCREATE(CGridCell)
 public:
  using CGridCellBase::operator=;

  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;

 protected:
  CWnd* MakeEditor(const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, UINT nChar) override;
};

}  // namespace lyskor
