// CDlgPosSection: the entries of one text section of a POS device, listed,
// added, modified and deleted through the entry editor, and written back
// on OK: kinds 1 to 8 into the page's CPyrrinExt object, kind 9 (hidden
// strings) into section HIDESTRING of the device's file
// "<current directory>\DV\devtype<n>.ini" (TOT and the keys 1..TOT).
// Cancel writes nothing.
//
// Use: construct, SetSection, optionally SetSettingsFile (the page's
// settings file, handed to the entry editor), DoModal. The caller reads
// nothing back.
//
// OK writes only rows that can be stored (kind 6: search and replacement
// text; kind 7: a text), at consecutive indexes from 0, and gives the
// library the number written; kind 9 always writes TOT (0 too), leaving
// keys above it in the file, in one replacement of the file; a file that
// refuses it is said (skin text 20704) and the list stays open.
//
// Each list row owns a PosSectionRow (the item's data) and its event
// record; both are freed with the row and when the popup goes.
//
// Skin: set 0; kPosPopupBackground's single value is the background colour; each
// control exists only where the skin defines its id.
//
// Threads: the GUI thread.
#pragma once

#include <string>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "platform/mfc.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

class CDlgPosSectionEntry;

// One row of the list. The four codes by kind: kinds 1-5 and 8
// representation, position, sub-code, comparison; kind 6 search
// representation, replacement representation, position, 0; kind 7
// representation, position, sub-code, event flag. Kind 9 rows carry only
// their text.
struct PosSectionRow {
  int nCode[4] = {};
  int nOffset = 0;
  int nLength = 0;
  std::string text;
  std::string replacement;
  POSEVENTINFO* pEvent = nullptr;  // owned
};

// The first selected item of a list, -1 when none (or no list).
int GetFirstSelectedRow(CListCtrl* pList);

// Entry `index` of the library's section `kind` into `row` (a fresh one).
// False, with nothing more to list, when there is no data, the index is
// not below the count, the entry array or the entry's data is null, or
// (kind 6) the replacement array or its entry's data is null. Codes out
// of their range read as 0; an Event entry with its flag on gets a copy of
// its event record, any other entry none.
bool ReadPosSectionEntry(const POSSECTIONDATA* data, int kind, int index, PosSectionRow& row);
// The list's column texts of a row of section `kind`.
std::vector<CString> FormatPosSectionRow(int kind, const PosSectionRow& row);

// The most hidden strings listed from a device file (a damaged count
// would otherwise list without end).
inline constexpr int kMaxHideStrings = 4096;

class CDlgPosSection : public CSkinPopup {
 public:
  explicit CDlgPosSection(CWnd* pParent = nullptr);
  ~CDlgPosSection() override;

  void SetSection(CPyrrinExt* pPyrrin, int nDevice, int nKind, const char* caption);
  void SetSettingsFile(const char* path) { m_strSettingsFile = path ? path : ""; }

  void CreateControls() override;

  CSkinList* GetList() const { return m_pList; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnDestroy();
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnDelete();
  afx_msg void OnListDoubleClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void ShowRow(int index, const PosSectionRow& row, bool insert);
  // After the editor's OK: its values into the row.
  void TakeEditorValues(CDlgPosSectionEntry& editor, PosSectionRow& row) const;
  PosSectionRow* RowAt(int index) const;
  void FreeRows();
  // FALSE when the hide list's file refused the rows (nothing written).
  BOOL Save();
  void LoadHideStrings();
  BOOL SaveHideStrings();
  std::string HideStringFile() const;
  void EnableAddForKind();

  CGdiHolder m_Gdi;
  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pAdd = nullptr;
  CSkinButton* m_pModify = nullptr;
  CSkinButton* m_pDelete = nullptr;
  CSkinPanel* m_pTitle = nullptr;
  CSkinList* m_pList = nullptr;

  CPyrrinExt* m_pPyrrin = nullptr;
  int m_nDevice = -1;
  int m_nKind = 0;
  std::string m_strCaption;
  std::string m_strSettingsFile;
};
