// CDlgUserTable: the element tree of one XML device edited in a grid (a
// "ROOT" row per table, "SUB" rows for its columns), and the tables it
// needs created in the device's database. Opened from the POS page's XML
// tab on its dialog template (the grid, kUserTableGrid, and the dialog's size).
//
// Use: construct, SetDevice, SetUtils (the page's CWendrelExt and
// CPyrrinExt), DoModal. The grid is the working copy: only Create stores
// the tree in Wendrel, and only after every table was made; closing
// discards the edits.
//
// Create asks Wendrel for the table names and statements and runs them
// through the ADO wrappers: the existence checks and drops are the
// backend's own statements with the names quoted, and success means that
// every drop and every statement succeeded (else text 746 and nothing is
// stored). A device file that refuses the tree after the tables were made
// is said with text 20704 (not 745), and the grid keeps the tree. Check
// reports 743 only when every stored table exists.
//
// Skin: set 0; kPosPopupBackground's single value is the background colour; the five
// buttons exist where the skin defines them.
//
// Threads: the GUI thread; database work blocks it.
#pragma once

#include <string>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "outside/wendrel/wendrel.h"
#include "platform/mfc.h"
#include "setup/controls/control_set.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/pos/element_grid.h"

class CAdoConnection;

class CDlgUserTable : public CDialog {
 public:
  explicit CDlgUserTable(CWnd* pParent = nullptr);
  ~CDlgUserTable() override;

  void SetDevice(int nDevice) { m_nDevice = nDevice; }
  void SetUtils(CWendrelExt* pWendrel, CPyrrinExt* pPyrrin);

  CElementGrid& GetGrid() { return m_Grid; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnGridEdited(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnGridClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnClose();
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnCreate();
  afx_msg void OnCheck();
  DECLARE_MESSAGE_MAP()

 private:
  // The element records built from the rows; the sub arrays live in
  // `subs`.
  struct Elements {
    std::vector<_tagUSERTABLEINFO> roots;
    std::vector<std::vector<_tagUSERTABLEINFO>> subs;
  };

  void SetUpGrid();
  void CreateButtons();
  void LoadElements();
  BOOL ValidateLastRow();
  Elements ElementsFromRows();
  bool CreateTables(const Elements& elements);
  bool OpenDatabase(CAdoConnection& connection);
  bool TableExists(CAdoConnection& connection, const std::string& name);

  CElementGrid m_Grid;
  CSkinButton* m_pButtons[5] = {};
  // Owns the buttons; after them, so that it goes first.
  corvane::controls::ControlSet m_Controls;
  COLORREF m_crBackground = RGB(255, 255, 255);
  BOOL m_bHasBackground = FALSE;
  CWendrelExt* m_pWendrel = nullptr;
  CPyrrinExt* m_pPyrrin = nullptr;
  int m_nDevice = 0;
};
