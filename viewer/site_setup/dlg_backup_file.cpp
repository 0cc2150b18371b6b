/*
 * Runs the two dialogs that gather a file path and hand it to Fennick together with the login and
 * a mode. Each dialog moves its fields through UpdateData, refuses empty ones itself, and leaves
 * the start and its outcome message to the shared base. The opener fills in the user and password
 * before the dialog is shown, because the dialogs have no fields for them.
 */
#include "viewer/site_setup/dlg_backup_file.h"

#include "viewer/links/fennick_launch.h"
#include "viewer/links/folder_browser.h"
#include "viewer/links/program_folder.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_resources.h"
#include "viewer/skin/skin_text.h"

namespace {

// The mode numbers Fennick receives in its /c switch.
constexpr int kMakeBackup = 1;
constexpr int kRestoreBackup = 2;

// A skin text, or the template's caption where the skin has none.
void SetSkinText(CDialog& dialog, int id, unsigned text) {
  const CString skin = GetSkinText(text);
  if (!skin.IsEmpty()) dialog.SetDlgItemText(id, skin);
}

}  // namespace

// The login buffers start zeroed, so a login nobody filled in is an empty one.
CFennickDialog::CFennickDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_szUser(), m_szPassword(), m_strProgramFolder(LyskorProgramFolder()) {
  RegisterSiteSetupResources();
}

void CFennickDialog::StartFennickOn(int mode, const std::string& path, unsigned started) {
  const FennickStart result = StartFennick(m_strProgramFolder, m_szUser, m_szPassword, mode, path);
  // Only these two results show a message; any other ends quietly.
  if (result == FennickStart::kStarted) AfxMessageBox(GetSkinText(started));
  if (result == FennickStart::kRefused) AfxMessageBox(GetSkinText(kTextLaunchFailed));
}

BEGIN_MESSAGE_MAP(CDlgBackupFile, CFennickDialog)
  ON_BN_CLICKED(IDC_BACKUP_BROWSE, &CDlgBackupFile::OnBrowse)
  ON_BN_CLICKED(IDC_BACKUP_START, &CDlgBackupFile::OnStart)
END_MESSAGE_MAP()

CDlgBackupFile::CDlgBackupFile(CWnd* parent) : CFennickDialog(kBackupFileTemplate, parent) {}

BOOL CDlgBackupFile::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSkinText(*this, IDC_BACKUP_FOLDER_LABEL, kTextSetDirectory);
  SetSkinText(*this, IDC_BACKUP_FILE_LABEL, kTextFileName);
  SetSkinText(*this, IDC_BACKUP_START, kTextBackupButton);
  // The OK button is labelled as the exit: it closes the dialog and starts nothing.
  SetSkinText(*this, IDOK, kTextExit);
  // Leaves room for the terminating zero in a MAX_PATH buffer; each field is limited by itself,
  // not the joined path.
  SendDlgItemMessage(IDC_BACKUP_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
  SendDlgItemMessage(IDC_BACKUP_FILE, EM_LIMITTEXT, MAX_PATH - 1, 0);
  return TRUE;
}

void CDlgBackupFile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_BACKUP_FILE, m_strFileName);
  DDX_Text(pDX, IDC_BACKUP_FOLDER, m_strFolder);
}

void CDlgBackupFile::OnBrowse() {
  CFolderBrowser browser("Select Directory.", nullptr, nullptr, this);
  if (browser.DoModal() != 1) return;
  // Reads the controls first, or the UpdateData(FALSE) below would put an old file name over the
  // one the user has typed.
  UpdateData(TRUE);
  m_strFolder = browser.GetPath();
  // Either separator already ends a folder (a drive root, "/data/").
  const char last = m_strFolder.IsEmpty() ? '\0' : m_strFolder[m_strFolder.GetLength() - 1];
  // OnStart joins folder and file name as they stand, so the separator has to be part of the
  // folder: "d:\backup" becomes "d:\backup\", while "d:\" stays as it is.
  if (last != '\\' && last != '/') m_strFolder += "\\";
  UpdateData(FALSE);
}

void CDlgBackupFile::OnStart() {
  UpdateData(TRUE);
  // Either field alone would give a path to a folder or a bare name, so both are required before
  // Fennick is tried.
  if (m_strFolder.IsEmpty() || m_strFileName.IsEmpty()) {
    AfxMessageBox(GetSkinText(kTextLaunchFailed));
    return;
  }
  const std::string path = std::string(m_strFolder) + std::string(m_strFileName);
  StartFennickOn(kMakeBackup, path, kTextBackupStarted);
}

BEGIN_MESSAGE_MAP(CDlgRestoreFile, CFennickDialog)
  ON_BN_CLICKED(IDC_RESTORE_CHOOSE, &CDlgRestoreFile::OnChoose)
  ON_BN_CLICKED(IDC_RESTORE_START, &CDlgRestoreFile::OnStart)
END_MESSAGE_MAP()

CDlgRestoreFile::CDlgRestoreFile(CWnd* parent) : CFennickDialog(kRestoreFileTemplate, parent) {}

BOOL CDlgRestoreFile::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSkinText(*this, IDC_RESTORE_FILE_LABEL, kTextFileName);
  SetSkinText(*this, IDC_RESTORE_START, kTextRestoreButton);
  SetSkinText(*this, IDOK, kTextExit);
  SendDlgItemMessage(IDC_RESTORE_FILE, EM_LIMITTEXT, MAX_PATH - 1, 0);
  return TRUE;
}

void CDlgRestoreFile::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_RESTORE_FILE, m_strFilePath);
}

void CDlgRestoreFile::OnChoose() {
  UpdateData(TRUE);
  CFileDialog chooser(TRUE, "*.*", nullptr, OFN_HIDEREADONLY, "All Files (*.*)|*.*||", this);
  chooser.GetOFN().lpstrTitle = "Select Backup File ";
  // A cancelled choice leaves the path in the field as it was.
  if (chooser.DoModal() != IDOK) return;
  m_strFilePath = chooser.GetPathName();
  UpdateData(FALSE);
}

void CDlgRestoreFile::OnStart() {
  UpdateData(TRUE);
  if (m_strFilePath.IsEmpty()) {
    AfxMessageBox(GetSkinText(kTextLaunchFailed));
    return;
  }
  // The path goes on whole, typed or chosen; only an empty one is refused here.
  StartFennickOn(kRestoreBackup, std::string(m_strFilePath), kTextRestoreStarted);
}
