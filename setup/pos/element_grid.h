// CElementGrid: the user-table editor's grid of element rows. Five
// columns: column 0 the node kind ("ROOT" or "SUB", a combo below the first
// row), column 3 the element type ("TABLE" or "TEXT", never edited), and
// columns 1, 2 and 4 texts whose use follows the row's place in the tree.
// Editing a row's kind rewrites it and the row before it.
//
// Threads: the GUI thread, as the grid.
#pragma once

#include <initializer_list>

#include "setup/controls/grid/grid_ctrl.h"

class CElementGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;

  // Appends a row: the first as a plain "ROOT", later ones with a kind
  // combo. FALSE without a window.
  BOOL AppendElementRow();
  // Makes cell (nRow, nCol) a "ROOT"/"SUB" drop-down list showing "ROOT".
  void SetElementRowCells(int nRow, int nCol);
  // Row nRow became a root (a sub): rewrites it and the row before.
  void UpdateRootRow(int nRow);
  void UpdateChildRow(int nRow);

 private:
  // Element-row forms: root text, root table, sub text.
  enum class ElementForm { RootText, RootTable, SubText };
  void SetElementForm(int nRow, ElementForm form);
  void SetReadOnly(int nRow, int nCol, BOOL bReadOnly);
  // Empties the listed columns of a row.
  void EmptyCells(int nRow, std::initializer_list<int> columns);
  // Re-reads (FALSE) or saves (TRUE) the dialog the grid lives in.
  void UpdateParentData(BOOL bSaveAndValidate);
};
