// CDlgNewProfile: asks for a user name and a password twice and creates a
// site profile. IDOK: the profile exists and LastProfile names it. A
// mismatch, a name in use, an empty field or a comma in the name is said
// and the dialog stays open, nothing written. Modal, window thread.
#pragma once

#include "platform/mfc.h"

class CDlgNewProfile : public CDialog {
 public:
  explicit CDlgNewProfile(CWnd* parent = nullptr);

  CString m_strUser;
  CString m_strPassword;
  CString m_strConfirm;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
