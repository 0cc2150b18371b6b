/*
 * Checks a new login in OnOK and stores it as a site profile. The checks go from the typed fields
 * to the stored profiles, and each failure returns before anything is written. Only after a
 * successful save is the profile made the last one and the dialog ended.
 */
#include "viewer/profile/dlg_new_profile.h"

#include <cstring>

#include "viewer/profile/login_ids.h"
#include "viewer/profile/login_resources.h"
#include "viewer/profile/profile_store.h"
#include "viewer/skin/skin_text.h"

CDlgNewProfile::CDlgNewProfile(CWnd* parent) : CDialog(kNewProfileTemplate, parent) { RegisterLoginResources(); }

void CDlgNewProfile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NEW_USER, m_strUser);
  DDX_Text(pDX, IDC_NEW_PASSWORD, m_strPassword);
  DDX_Text(pDX, IDC_NEW_CONFIRM, m_strConfirm);
}

BOOL CDlgNewProfile::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSkinTexts(*this, {{IDC_NEW_USER_LABEL, kTextNewUserLabel}, {IDC_NEW_PASSWORD_LABEL, kTextNewPasswordLabel},
                       {IDC_NEW_CONFIRM_LABEL, kTextNewConfirmLabel}, {IDOK, kTextOk}, {IDCANCEL, kTextCancel}});
  // Longer logins are stored but can never be read back into the profile
  // list, so they are not typed at all.
  for (int id : {IDC_NEW_USER, IDC_NEW_PASSWORD, IDC_NEW_CONFIRM})
    SendDlgItemMessage(id, EM_LIMITTEXT, kLoginFieldChars, 0);
  return TRUE;
}

void CDlgNewProfile::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The comparison is case-sensitive. Two empty passwords match here and are caught by the next
  // check.
  if (std::strcmp(m_strPassword, m_strConfirm) != 0) {
    AfxMessageBox(GetSkinText(kTextPasswordMismatch));
    return;
  }
  // The store would refuse these and answer as if profile 0 were made.
  if (m_strUser.IsEmpty() || m_strPassword.IsEmpty()) {
    AfxMessageBox(GetSkinText(kTextLoginFieldEmpty));
    return;
  }
  if (std::strchr(m_strUser, ',')) {
    AfxMessageBox(GetSkinText(kTextCommaInUser));
    return;
  }
  CProfileStore store;
  const int highest = store.GetProfileMax();
  if (store.GetProfileCount() > 0 && highest >= 0) {
    // Goes by the highest index, not the count, so gaps in the numbering do not hide a profile:
    // with 0 and 3 stored, the loop tries 0 to 3 and skips those that cannot be read.
    for (int index = 0; index <= highest; ++index) {
      // Room for kLoginFieldChars (19) characters and the terminating zero.
      char user[20] = {}, password[20] = {};
      if (store.GetProfileInfo(index, user, password) && std::strcmp(user, m_strUser) == 0) {
        AfxMessageBox(GetSkinText(kTextUserExists));
        return;
      }
    }
  }
  // An index of -1 names no existing profile; the store answers with the index it used. A negative
  // answer leaves the dialog open with the input kept.
  const int index = store.SaveProfile(-1, m_strUser, m_strPassword);
  if (index < 0) return;
  store.SetLastProfile(index);
  EndDialog(IDOK);
}
