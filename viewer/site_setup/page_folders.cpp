/*
 * Moves the general settings between the profile and the controls. Show fills the controls from
 * the profile, Browse changes only the text of an edit, and nothing reaches the profile or the
 * store before OnSave. With a negative index the log controls are disabled, but OnSave still reads
 * them, so they hand back the values Show put there.
 */
#include "viewer/site_setup/page_folders.h"

#include <cstring>

#include "viewer/links/folder_browser.h"
#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/skin/skin_text.h"

namespace {

// One byte of the field is left for the terminating zero, so 260 bytes would allow 259 characters.
constexpr int kFolderLimit = sizeof GENERAL_INFO{}.aviPath - 1;
constexpr char kBrowseTitle[] = "Save Directory of  Getting Folder.";

// The log size as typed: a decimal number from 1 to 49, else 0.
int ReadLogSize(const CString& text) {
  // At most two characters pass, so atoi can't overflow. "07" gives 7, while "007", "-1", "50" and
  // "0" all give 0.
  if (text.IsEmpty() || text.GetLength() > 2) return 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  const int size = std::atoi(text);
  return size >= 1 && size <= 49 ? size : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageFolders, CSetupPage)
  ON_BN_CLICKED(IDC_FOLDERS_AVI_BROWSE, &CPageFolders::OnBrowseAvi)
  ON_BN_CLICKED(IDC_FOLDERS_LOG_BROWSE, &CPageFolders::OnBrowseLog)
  ON_BN_CLICKED(IDC_PAGE_SAVE, &CPageFolders::OnSave)
END_MESSAGE_MAP()

CPageFolders::CPageFolders() : CSetupPage(kFoldersPageTemplate) {}



BOOL CPageFolders::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSkinTexts(*this, {{IDC_FOLDERS_AVI_LABEL, kTextAviFolder}, {IDC_FOLDERS_LOG_LABEL, kTextLogFolder},
                       {IDC_FOLDERS_SIZE_LABEL, kTextLogSize}, {IDC_FOLDERS_SIZE_UNIT, kTextMegabytes},
                       {IDC_FOLDERS_AVI_BROWSE, kTextBrowse}, {IDC_FOLDERS_LOG_BROWSE, kTextBrowse},
                       {IDC_PAGE_SAVE, kTextSave}});
  // EM_LIMITTEXT holds back only typing and pasting, not SetDlgItemText, which is why Browse
  // checks the length itself.
  SendDlgItemMessage(IDC_FOLDERS_AVI, EM_LIMITTEXT, kFolderLimit, 0);
  SendDlgItemMessage(IDC_FOLDERS_LOG, EM_LIMITTEXT, kFolderLimit, 0);
  SendDlgItemMessage(IDC_FOLDERS_SIZE, EM_LIMITTEXT, 10, 0);
  if (m_nIndex < 0)
    for (int id : {IDC_FOLDERS_LOG_BROWSE, IDC_FOLDERS_LOG, IDC_FOLDERS_SIZE, IDC_FOLDERS_AUTOHIDE})
      GetDlgItem(id)->EnableWindow(FALSE);
  return TRUE;
}

void CPageFolders::Show(int nCmdShow) {
  ShowWindow(nCmdShow);
  // The window is shown or hidden before this test, so hiding works without a profile too.
  if (nCmdShow != SW_SHOW || !m_pProfile) return;
  const GENERAL_INFO& general = m_pProfile->general;
  SetDlgItemText(IDC_FOLDERS_AVI, general.aviPath);
  SetDlgItemText(IDC_FOLDERS_LOG, general.logPath);
  CString size;
  size.Format("%d", general.logSize);
  SetDlgItemText(IDC_FOLDERS_SIZE, size);
  CheckDlgButton(IDC_FOLDERS_AUTOHIDE, general.autoHideTask ? BST_CHECKED : BST_UNCHECKED);
}

void CPageFolders::Browse(int edit) {
  CFolderBrowser browser(kBrowseTitle, nullptr, nullptr, this);
  // A folder longer than the field is refused, as the edit refuses typing it.
  if (browser.DoModal() == 1 && browser.GetPath().GetLength() <= kFolderLimit)
    SetDlgItemText(edit, browser.GetPath());
}

void CPageFolders::OnBrowseAvi() { Browse(IDC_FOLDERS_AVI); }
void CPageFolders::OnBrowseLog() { Browse(IDC_FOLDERS_LOG); }

void CPageFolders::OnSave() {
  if (!m_pProfile) return;
  CString size;
  GetDlgItemText(IDC_FOLDERS_SIZE, size);
  // The size is checked before any field is copied, so a refused save leaves the profile as it
  // was.
  const int logSize = ReadLogSize(size);
  if (logSize == 0) {
    AfxMessageBox(GetSkinText(kTextBadLogSize));
    return;
  }
  GENERAL_INFO& general = m_pProfile->general;
  // The size passed includes the terminating zero, so a longer text would be cut, not written past
  // the field.
  GetDlgItemText(IDC_FOLDERS_AVI, general.aviPath, sizeof general.aviPath);
  GetDlgItemText(IDC_FOLDERS_LOG, general.logPath, sizeof general.logPath);
  general.logSize = logSize;
  general.autoHideTask = IsDlgButtonChecked(IDC_FOLDERS_AUTOHIDE) == BST_CHECKED ? 1 : 0;
  CProfileStore().SaveGeneral(m_nIndex, general, m_nIndex < 0);
}
