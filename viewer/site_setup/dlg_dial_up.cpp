/*
 * Shows a user name and password from the caller's two buffers and copies the edits back into them
 * on OK. SetLogin must come before DoModal, and both buffers must outlive it, since only their
 * addresses are kept.
 */
#include "viewer/site_setup/dlg_dial_up.h"

#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_resources.h"
#include "viewer/skin/skin_text.h"

CDlgDialUp::CDlgDialUp(CWnd* parent)
    : CDialog(kDialUpTemplate, parent), m_pUser(nullptr), m_nUserSize(0), m_pPassword(nullptr), m_nPasswordSize(0) {
  RegisterSiteSetupResources();
}

void CDlgDialUp::SetLogin(char* user, int userSize, char* password, int passwordSize) {
  m_pUser = user;
  m_nUserSize = userSize;
  m_pPassword = password;
  m_nPasswordSize = passwordSize;
}

BOOL CDlgDialUp::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSkinTexts(*this, {{IDC_DIALUP_USER_LABEL, kTextDialUpUser}, {IDC_DIALUP_PASSWORD_LABEL, kTextDialUpPassword},
                       {IDOK, kTextOk}, {IDCANCEL, kTextCancel}});
  if (m_pUser && m_nUserSize > 0) {
    SetDlgItemText(IDC_DIALUP_USER, m_pUser);
    // Leaves room for the terminator: a buffer of 20 lets 19 characters be typed, which OnOK can
    // copy back whole.
    SendDlgItemMessage(IDC_DIALUP_USER, EM_LIMITTEXT, m_nUserSize - 1, 0);
  }
  if (m_pPassword && m_nPasswordSize > 0) {
    SetDlgItemText(IDC_DIALUP_PASSWORD, m_pPassword);
    SendDlgItemMessage(IDC_DIALUP_PASSWORD, EM_LIMITTEXT, m_nPasswordSize - 1, 0);
  }
  return TRUE;
}

void CDlgDialUp::OnOK() {
  // A null or empty buffer is skipped, as in OnInitDialog.
  if (m_pUser && m_nUserSize > 0) GetDlgItemText(IDC_DIALUP_USER, m_pUser, m_nUserSize);
  if (m_pPassword && m_nPasswordSize > 0) GetDlgItemText(IDC_DIALUP_PASSWORD, m_pPassword, m_nPasswordSize);
  EndDialog(IDOK);
}
