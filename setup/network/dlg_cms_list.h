// CDlgCmsList: the popup in which the operator keeps the CMS servers, each
// an address and a port. It works on its list control and writes the list
// into the record only on OK (a fresh array owned by the record, or none
// for an empty list); Close, Enter and Escape leave the record as it was.
//
// Threads: the GUI thread.
#pragma once

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgCmsList : public CSkinPopup {
 public:
  explicit CDlgCmsList(CWnd* pParent = nullptr);
  ~CDlgCmsList() override;

  void SetServerList(SYSTEMREC* pSystem) { m_pSystem = pSystem; }

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnListClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnAdd();
  afx_msg void OnReplace();
  afx_msg void OnDelete();
  afx_msg void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  void LoadList();
  void ShowSelection();
  int SelectedRow() const;
  // A field's text, at most 24 characters (whole UTF-8 characters).
  CString FieldText(CSkinEdit* pEdit) const;

  SYSTEMREC* m_pSystem = nullptr;
  CGdiHolder m_Gdi;

  CSkinPanel* m_pTitle = nullptr;
  CSkinStatic* m_pAddressLabel = nullptr;
  CSkinStatic* m_pPortLabel = nullptr;
  CSkinList* m_pList = nullptr;
  CSkinEdit* m_pAddress = nullptr;
  CSkinEdit* m_pPort = nullptr;
  CSkinButton* m_pAdd = nullptr;
  CSkinButton* m_pReplace = nullptr;
  CSkinButton* m_pDelete = nullptr;
  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
};
