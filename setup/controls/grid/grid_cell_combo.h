// CGridCellCombo: a grid cell edited with a drop-down list of options
// (CGridCellList). Style CBS_DROPDOWN (the default) lets the user type
// too; CBS_DROPDOWNLIST only picks. An editable cell shows a drop-down
// button at its right while it is not being edited; while it is, the
// cell draws without its text (the editor covers it).
#pragma once

#include "setup/controls/grid/grid_cell.h"

class CGridCellCombo : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCombo)
 public:
  CGridCellCombo() = default;
  using CGridCellBase::operator=;

  // Replaces the options by a copy.
  void SetOptions(const CStringArray& options);
  const CStringArray& GetOptions() const { return m_Strings; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }

  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  // The text's extent, and the drop-down button's width beside it where
  // Draw shows the button.
  CSize GetCellExtent(CDC* pDC) override;

 protected:
  CStringArray m_Strings;
  DWORD m_dwStyle = CBS_DROPDOWN;
};
