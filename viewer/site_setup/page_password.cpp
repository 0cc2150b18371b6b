/*
 * Changes the login password in the store and in the profile in memory. The old password is
 * compared with the copy in memory. The store is written first and memory follows only when that
 * succeeded, so a failed save leaves the old password in use.
 */
#include "viewer/site_setup/page_password.h"

#include <cstring>

#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/skin/skin_text.h"

namespace {
constexpr int kPasswordLimit = sizeof PROFILE_INFO{}.password - 1;
}  // namespace

BEGIN_MESSAGE_MAP(CPagePassword, CSetupPage)
  ON_BN_CLICKED(IDC_PAGE_SAVE, &CPagePassword::OnSave)
END_MESSAGE_MAP()

CPagePassword::CPagePassword() : CSetupPage(kPasswordPageTemplate) {}



BOOL CPagePassword::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSkinTexts(*this, {{IDC_PW_OLD_LABEL, kTextOldPassword}, {IDC_PW_NEW_LABEL, kTextNewPassword},
                       {IDC_PW_CONFIRM_LABEL, kTextConfirmPassword}, {IDC_PAGE_SAVE, kTextSave}});
  // Limits typing to what the field holds; OnSave checks the length of the new password again
  // before it copies it.
  for (int id : {IDC_PW_OLD, IDC_PW_NEW, IDC_PW_CONFIRM}) SendDlgItemMessage(id, EM_LIMITTEXT, kPasswordLimit, 0);
  return TRUE;
}

void CPagePassword::OnSave() {
  if (!m_pProfile) return;
  CString oldPassword, newPassword, confirmation;
  GetDlgItemText(IDC_PW_OLD, oldPassword);
  GetDlgItemText(IDC_PW_NEW, newPassword);
  GetDlgItemText(IDC_PW_CONFIRM, confirmation);
  // An empty password would not be stored, yet would replace the one in
  // memory: refused like a wrong one.
  if (oldPassword != m_pProfile->password || newPassword != confirmation || newPassword.IsEmpty() ||
      newPassword.GetLength() > kPasswordLimit) {
    AfxMessageBox(GetSkinText(kTextPasswordRefused));
    return;
  }
  // The store returns the index it saved under, so any other result counts as a failure.
  if (CProfileStore().SaveProfile(m_nIndex, m_pProfile->user, newPassword) != m_nIndex) {
    AfxMessageBox(GetSkinText(kTextPasswordRefused));
    return;
  }
  // The length was checked above, so the text and its terminating zero fit the field.
  std::strcpy(m_pProfile->password, newPassword);
  AfxMessageBox(GetSkinText(kTextSaved));
}
