// lyskor::CGridCellCombo: the viewer's combo cell, the shared
// CGridCellCombo drawn and measured as CRevisedCell says, with room for
// its drop-down button: its extent is the cell extent widened by a
// vertical scroll bar's width and at least a horizontal scroll bar high.
// Its editor is the shared drop-down list (setup/controls/grid/
// grid_cell_list.h); GetEditWnd answers the list's edit field, NULL while
// no list is open or for a pick-only list (CBS_DROPDOWNLIST).
#pragma once

#include "viewer/grid/grid_cell_revision.h"

namespace lyskor {

class CGridCellCombo : public CRevisedCell<::CGridCellCombo> {
  DECLARE_DYNCREATE(CGridCellCombo)
 public:
  using CGridCellBase::operator=;

  CSize GetCellExtent(CDC* pDC) override;
  CWnd* GetEditWnd() const override;
};

}  // namespace lyskor
