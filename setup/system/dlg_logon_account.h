// CDlgLogonAccount: whether the recorder PC logs on to Windows with an
// account, which local administrator account, its password, and the number
// kept in Auto_DTime; opened from the system page over its system record.
//
// Use: create it, SetSystemData, DoModal, delete; on IDOK the system page
// marks its settings changed and saves the record.
//
// Accounts listed (NetUserEnum, normal accounts): with the application's
// all-users setting 1, every administrator account, but the one named
// exactly "Administrator" only while that is the Windows user; otherwise
// only the Windows user, when an administrator. With the all-users setting
// non-zero and Service_Use 1 the logon part is locked.
//
// OK (and Enter) writes the record; Cancel and Escape leave it. A locked
// part leaves Service_Logon, Service_ID and Service_PW as stored, and a
// list without a selection (a stored account not listed) leaves
// Service_ID as stored. Texts are cut to 49 characters; Auto_DTime is read
// as atoi reads it.
//
// Skin (Corvane's set): 4102's single value is the background colour.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

class CDlgLogonAccount : public CSkinPopup {
 public:
  explicit CDlgLogonAccount(CWnd* pParent = nullptr);
  ~CDlgLogonAccount() override;

  void SetSystemData(SYSTEMREC* pSystem) { m_pSystem = pSystem; }

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnLogonClicked();
  afx_msg void OnOkButton();
  DECLARE_MESSAGE_MAP()

 private:
  void FillAccounts();
  void ShowAccountValues();
  void ApplyServiceUse();
  bool Locked() const;

  CSkinButton* m_pCancelButton = nullptr;
  CSkinButton* m_pOkButton = nullptr;
  CSkinPanel* m_pPanels[2] = {};
  CSkinButton* m_pLogonCheck = nullptr;
  CSkinStatic* m_pLabels[3] = {};
  CSkinCombo* m_pAccounts = nullptr;
  CSkinEdit* m_pPassword = nullptr;
  CSkinEdit* m_pTime = nullptr;
  SYSTEMREC* m_pSystem = nullptr;
};
