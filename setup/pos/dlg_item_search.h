// CDlgItemSearch: edits one item search element of a POS device, a
// _tagITEMSEARCHINFO kept by Wendrel. The element's kind is offered by the
// device: kind 0 (two values) for XML data with database type 3, kind 1
// (a user table and field) for XML data, kind 2 (a position choice and two
// texts) otherwise. Any element may link to another element of the device,
// carry an extra text and an option flag with a value.
//
// Use (the POS page, on its stack): SetDevice (index, 0 add / 1 modify),
// SetUtils (its CWendrelExt and CPyrrinExt), SetElement (the element, the
// device's elements as ItemSearchListEntry records, their count, the
// number of the modified one or 0), DoModal. OK writes the element and
// ends with IDOK; it refuses an empty name (755), kind 0 without values
// (780) and kind 1 without a field (779), and the popup stays open. Close
// ends with IDCANCEL; Enter and Escape do nothing.
//
// Texts are kept to their fields (49 characters, table and field 59, cut
// on a whole character). A ticked link with no element chosen stores 0.
//
// Skin: set 0; kPosPopupBackground's single value is the background colour; each control
// exists only where the skin defines its id.
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>

#include "outside/pyrrin/pyrrin.h"
#include "outside/wendrel/wendrel.h"
#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

// One of the device's elements as the POS page lists them: its name and
// its number (the item data of its row in the page's list).
struct ItemSearchListEntry {
  char szName[100];
  std::uint32_t dwNumber;
};
static_assert(sizeof(ItemSearchListEntry) == 104);

class CDlgItemSearch : public CSkinPopup {
 public:
  explicit CDlgItemSearch(CWnd* pParent = nullptr);
  ~CDlgItemSearch() override;

  void SetDevice(int nDevice, int nMode);
  void SetUtils(CWendrelExt* pWendrel, CPyrrinExt* pPyrrin);
  void SetElement(_tagITEMSEARCHINFO* pElement, const ItemSearchListEntry* pList, int nCount,
                  std::uint32_t dwModified);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;

  afx_msg void OnOkButton();
  afx_msg void OnKindValues();
  afx_msg void OnKindTable();
  afx_msg void OnKindParse();
  afx_msg void OnTableChange();
  afx_msg void OnLinkCheck();
  afx_msg void OnExtraCheck();
  afx_msg void OnOptionCheck();
  DECLARE_MESSAGE_MAP()

 private:
  void FillLists();
  void LoadElement();
  void SelectTableAndField();
  bool IsXml() const;
  void ShowExtra();
  // Ticks the values (FALSE) or the table (TRUE) as the kind of search.
  void ChooseKind(BOOL bTable);

  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pClose = nullptr;
  CSkinEdit* m_pName = nullptr;
  CSkinEdit* m_pValue1 = nullptr;
  CSkinEdit* m_pValue2 = nullptr;
  CSkinEdit* m_pText1 = nullptr;
  CSkinEdit* m_pText2 = nullptr;
  CSkinEdit* m_pExtra = nullptr;
  CSkinButton* m_pKindValues = nullptr;
  CSkinButton* m_pKindTable = nullptr;
  CSkinButton* m_pKindParse = nullptr;
  CSkinButton* m_pLinkCheck = nullptr;
  CSkinButton* m_pExtraCheck = nullptr;
  CSkinButton* m_pOptionCheck = nullptr;
  CSkinCombo* m_pTables = nullptr;
  CSkinCombo* m_pFields = nullptr;
  CSkinCombo* m_pLinks = nullptr;
  CSkinCombo* m_pPositions = nullptr;
  CSkinCombo* m_pOptionValues = nullptr;
  CSkinPanel* m_pPanels[3] = {};
  CSkinStatic* m_pLabels[8] = {};

  int m_nDevice = 0;
  int m_nMode = 0;
  std::uint32_t m_dwModified = 0;
  CWendrelExt* m_pWendrel = nullptr;
  CPyrrinExt* m_pPyrrin = nullptr;
  const ItemSearchListEntry* m_pList = nullptr;
  int m_nCount = 0;
  _tagITEMSEARCHINFO* m_pElement = nullptr;
};
