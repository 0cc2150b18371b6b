/*
 * Drives the popup that packs the local settings file and user list into one .bak file and puts
 * them back. Opening it fixes the settings path, prepares the key container and builds the
 * controls. The browse handlers only fill the path statics; OnBackup and Restore read those
 * controls again when pressed, so the controls themselves hold the operator's choice. Both go
 * through m_registry and JoinBackupPath, and both end each attempt with a message. m_nRestoreDone
 * carries the outcome of the latest restore to OnClose, which turns it into the dialog's result.
 */
#include "setup/system/dlg_config_backup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/crypto/coder.h"
#include "setup/core/crypto/key_set_generator.h"
#include "setup/core/settings/camera_types.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/system/backup_file.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kConfigBackupWidth = 434;
constexpr int kConfigBackupHeight = 330;
constexpr UINT kTextCloseButton = 228;
constexpr UINT kTextBrowse = 330;
constexpr UINT kTextBackup = 806;
constexpr UINT kTextRestore = 807;

// The popup's own literal messages.
constexpr const char* kUsersUnreadable = "User Data Read fail";
constexpr const char* kNoBackupName = "Select a backup file";
constexpr const char* kSettingsUnreadable = "DVR_Setting Data Read Fail";
constexpr const char* kFinish = "Finish";
constexpr const char* kNoRestoreFile = "Select the Restore File";
constexpr const char* kOpenFailed = "the file open fail";
constexpr const char* kNotABackup = "the xx.bak file is not the DVR of information";
constexpr const char* kBrowseTitle = "Select a backup folder ";
constexpr const char* kRestoreTitle = "select restore file";
constexpr const char* kRestoreFilter = "backup file (*.bak)|*.bak|All files (*.*)|*.*||";
constexpr const char* kSettingsName = "Tobrin.dat";
constexpr const char* kIpCameraLibrary = "Ploverin.dll";

const char* ConfigBackupText(int id) { return EngineSkin(kSkinSet).Text(id); }

// "<folder>\<name>.bak", with the backslash only when the folder lacks one.
// False when it does not fit: a cut path would name another file.
bool JoinBackupPath(const CString& folder, const CString& name, char* out) {
  // "C:\backup" and "C:\backup\" both give "C:\backup\set.bak" for the name "set".
  const char* separator = folder.Right(1) == "\\" ? "" : "\\";
  // snprintf returns the length the whole path would need, without its final zero. 259 characters
  // therefore still fit into MAX_PATH (260), and 260 do not. The buffer behind out must hold
  // MAX_PATH characters.
  const int length = std::snprintf(out, MAX_PATH, "%s%s%s.bak", folder.GetString(), separator, name.GetString());
  if (length >= 0 && length < MAX_PATH) return true;
  out[0] = '\0';
  return false;
}

// Gives an empty path when the Windows path cannot be mapped; OnBackup tests for that before it
// writes.
std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path host;
  if (!dvr::HostPath(windowsPath, &host)) return {};
  return host;
}

// A bordered, opaque static showing a chosen path.
CSkinStatic* MakePathStatic(CGdiHolder& holder, UINT id, CWnd* parent) {
  CSkinStatic* path = nullptr;
  holder.CreateSkinStatic(path, id, 0, parent);
  // The calls below need a window, so a static that has none is handed back as it is.
  if (!path || !path->GetSafeHwnd()) return path;
  path->SetText("", FALSE);
  // A changed border style shows only after the frame is worked out again, which SWP_FRAMECHANGED
  // asks for.
  path->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
  path->SetBkMode(CSkinStatic::kOpaque);
  return path;
}

}  // namespace

// Only the buttons report here. The name edit and the path statics send nothing to this class;
// their text is fetched when a handler needs it.
BEGIN_MESSAGE_MAP(CDlgConfigBackup, CSkinPopup)
  ON_BN_CLICKED(kBackupCloseId, &CDlgConfigBackup::OnClose)
  ON_BN_CLICKED(kBackupBrowseId, &CDlgConfigBackup::OnBrowseFolder)
  ON_BN_CLICKED(kBackupRunId, &CDlgConfigBackup::OnBackup)
  ON_BN_CLICKED(kRestoreBrowseId, &CDlgConfigBackup::OnChooseRestoreFile)
  ON_BN_CLICKED(kRestoreRunId, &CDlgConfigBackup::OnRestore)
END_MESSAGE_MAP()

CDlgConfigBackup::CDlgConfigBackup(CWnd* pParent) : CSkinPopup(pParent) {}

// Takes the controls down while the pointers of this class that the table in CreateControls names
// still exist.
CDlgConfigBackup::~CDlgConfigBackup() { DestroyControls(); }

// The settings path and the key container come before the controls, so both have been dealt with
// by the time a button can be pressed.
BOOL CDlgConfigBackup::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kBackupBackgroundId);
  // SWP_NOMOVE makes the two zeros for the position count for nothing; only the size is set.
  SetWindowPos(nullptr, 0, 0, kConfigBackupWidth, kConfigBackupHeight, SWP_NOMOVE | SWP_NOZORDER);
  BuildSettingsPath();
  EnsureKeyContainer();
  CreateControls();
  return TRUE;
}

void CDlgConfigBackup::BuildSettingsPath() {
  // 16 characters short of MAX_PATH, to leave room for what is appended: at most 243 characters of
  // folder, one backslash and the 10 of the file name make 254, which fits m_szSettingsPath with
  // its final zero.
  char windows[MAX_PATH - 16] = {};
  GetWindowsDirectory(windows, sizeof windows);
  std::snprintf(m_szSettingsPath, sizeof m_szSettingsPath, "%s\\%s", windows, kSettingsName);
}

// The cipher needs the user's key container; a failure here shows later,
// when a backup or restore cannot encrypt or decrypt.
void CDlgConfigBackup::EnsureKeyContainer() {
  // Constructing the object is all that is wanted, so it is dropped at once. The exception is
  // swallowed here so that the popup still opens.
  try {
    KeySetGenerator keys;
  } catch (const DefaultCrypto::CryptoException&) {
  }
}

void CDlgConfigBackup::CreateControls() {
  CGdiHolder holder(&EngineSkin(kSkinSet));
  using Type = ControlType;
  // Build calls this for the kHook rows, the three path statics, which need the border and opaque
  // background that MakePathStatic adds.
  const ControlHook path = [&](const ControlSpec& row) { return MakePathStatic(holder, row.id, this); };
  // Each row gives a control's id, its kind, its caption's text number and the member that is to
  // point to it. Text 0 stands with the edit and the path statics, which start without a caption.
  m_Controls.Build({{kBackupCloseId, Type::kButton, kTextCloseButton, {}, m_pCloseButton},
                    {kBackupBrowseId, Type::kButton, kTextBrowse, {}, m_pBrowseFolderButton},
                    {kBackupRunId, Type::kButton, kTextBackup, {}, m_pBackupButton},
                    {kRestoreBrowseId, Type::kButton, kTextBrowse, {}, m_pBrowseFileButton},
                    {kRestoreRunId, Type::kButton, kTextRestore, {}, m_pRestoreButton},
                    {kBackupNameId, Type::kEdit, 0, {}, m_pNameEdit},
                    {4087, Type::kStatic, 548, {}, m_pLabels[0]},
                    {4089, Type::kStatic, 548, {}, m_pLabels[1]},
                    {4088, Type::kStatic, 804, {}, m_pLabels[2]},
                    {4090, Type::kStatic, 804, {}, m_pLabels[3]},
                    {4095, Type::kStatic, 805, {}, m_pLabels[4]},
                    {4096, Type::kStatic, 805, {}, m_pLabels[5]},
                    {kBackupFolderId, Type::kHook, 0, {}, m_pBackupFolder},
                    {kRestoreFolderId, Type::kHook, 0, {}, m_pRestoreFolder},
                    {kRestoreTitleId, Type::kHook, 0, {}, m_pRestoreTitle},
                    // Last, so that they lie beneath the controls they frame.
                    {kBackupPanelId, Type::kPanel, 802, {}, m_pPanels[0]},
                    {kRestorePanelId, Type::kPanel, 803, {}, m_pPanels[1]}},
                   holder, this, path);
}

void CDlgConfigBackup::OnClose() { EndDialog(m_nRestoreDone ? IDOK : IDCANCEL); }

void CDlgConfigBackup::OnBrowseFolder() {
  char name[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = GetSafeHwnd();
  // The shell writes the folder's display name here and expects room for MAX_PATH characters. The
  // name is not used; the path is taken from the returned item list.
  info.pszDisplayName = name;
  info.lpszTitle = kBrowseTitle;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseFolderCallback;
  LPITEMIDLIST list = SHBrowseForFolder(&info);
  // Null when the operator cancels; the folder chosen earlier then stays.
  if (!list) return;
  // One character more than a full path needs, for the backslash that may be added below.
  char folder[MAX_PATH + 1] = {};
  if (SHGetPathFromIDList(list, folder)) {
    const std::size_t length = std::strlen(folder);
    // The length is tested first, since an empty path has no last character to look at. "C:\"
    // keeps its one backslash.
    if (length == 0 || folder[length - 1] != '\\') std::strcat(folder, "\\");
    SetTextOf(m_pBackupFolder, folder);
  }
  // The list belongs to the caller and is freed whether or not it had a path.
  FreeItemIdList(list);
}

void CDlgConfigBackup::OnChooseRestoreFile() {
  CFileDialog dialog(TRUE, "*.bak", "*.bak", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kRestoreFilter, this);
  dialog.m_ofn.lpstrTitle = kRestoreTitle;
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  const int at = path.Find(dialog.GetFileName());
  if (at < 0) return;
  SetTextOf(m_pRestoreFolder, path.Left(at));
  // The title comes without its extension and Restore adds ".bak" again, so choosing "set.txt"
  // makes it read "set.bak" in the same folder.
  SetTextOf(m_pRestoreTitle, dialog.GetFileTitle());
}

void CDlgConfigBackup::OnBackup() {
  m_registry.SetLocalMachine(theApp.m_nAllUser);
  // A negative count means the list could not be read. Zero is a valid, empty store and is backed
  // up like any other.
  const int count = m_registry.LoadUserList(theApp.m_nChannelCount);
  if (count < 0) {
    AfxMessageBox(kUsersUnreadable);
    return;
  }
  const CString folder = TextOf(m_pBackupFolder);
  const CString name = TextOf(m_pNameEdit);
  if (folder.IsEmpty() || name.IsEmpty()) {
    AfxMessageBox(kNoBackupName);
    return;
  }
  if (!JoinBackupPath(folder, name, m_szBackupPath)) {
    AfxMessageBox(ConfigBackupText(kTextBackupFailed));
    return;
  }

  std::string settings;
  // An empty settings file is refused like an unreadable one, so a backup never carries empty
  // settings.
  if (!dvr::ReadWholeFile(Host(m_szSettingsPath), &settings) || settings.empty()) {
    AfxMessageBox(kSettingsUnreadable);
    return;
  }
  std::vector<USERREC> users(m_registry.GetUserList(), m_registry.GetUserList() + count);
  std::string file;
  // Stays false when either exception is caught, which keeps an unfinished file from being written
  // below.
  bool built = false;
  {
    corvane::WaitCursor wait;  // while the cipher runs
    try {
      // The version type goes into the file, and Restore compares it with the running program's
      // before it accepts the backup.
      file = BuildBackupFile(theApp.m_szVersionType, settings, users);
      built = true;
    } catch (const Coder::CoderException& e) {
      ::MessageBox(GetSafeHwnd(), e.what(), "CoderException", MB_ICONSTOP);
    } catch (const DefaultCrypto::CryptoException& e) {
      ::MessageBox(GetSafeHwnd(), e.what(), "Crypto Exception", MB_ICONSTOP);
    }
  }
  // These copies hold ids and passwords in plain text. As both exceptions are caught above, the
  // line is reached after a failed build too.
  for (USERREC& user : users) std::memset(&user, 0, sizeof user);
  // Written under a temporary name and renamed when complete, so a failed
  // backup leaves no file, not even a short one.
  const std::filesystem::path host = Host(m_szBackupPath);
  // The order matters: nothing is written unless the build finished and the path could be mapped.
  const bool written = built && !host.empty() && dvr::ReplaceFileContents(host, file);
  WipeText(&file);
  // After a cipher exception this is the second box: the first gave the exception's text, this one
  // says that the backup failed.
  AfxMessageBox(written ? kFinish : ConfigBackupText(kTextBackupFailed));
}

void CDlgConfigBackup::OnRestore() {
  // Cleared before each attempt, so every early return in Restore leaves it FALSE. A good restore
  // followed by a refused one therefore closes with IDCANCEL.
  m_nRestoreDone = FALSE;
  Restore();
}

// Works in two halves: up to the switch it only reads and checks, after it the settings and then
// the users are written. A new check belongs in the first half, where a refusal still changes
// nothing.
void CDlgConfigBackup::Restore() {
  m_registry.SetLocalMachine(theApp.m_nAllUser);
  const CString folder = TextOf(m_pRestoreFolder);
  const CString title = TextOf(m_pRestoreTitle);
  if (folder.IsEmpty() || title.IsEmpty()) {
    AfxMessageBox(kNoRestoreFile);
    return;
  }
  std::string bytes;
  // A path that does not fit is never opened; it gives the same message as a file that cannot be
  // read.
  if (!JoinBackupPath(folder, title, m_szRestorePath) || !dvr::ReadWholeFile(Host(m_szRestorePath), &bytes)) {
    AfxMessageBox(kOpenFailed);
    return;
  }

  BackupContents contents;
  BackupCheck check;
  {
    corvane::WaitCursor wait;  // while the cipher runs
    check = ReadBackupFile(bytes, theApp.m_szVersionType, &contents);
  }
  WipeText(&bytes);
  // Looks at the users only when the file itself passed. A list that fails here is refused as a
  // bad slot while the old settings still stand, not later by SaveUserList, when they would
  // already be replaced.
  if (check == BackupCheck::kOk && !AreStorableUsers(contents.users.data(), static_cast<int>(contents.users.size())))
    check = BackupCheck::kBadSlot;
  switch (check) {
    case BackupCheck::kOk: break;
    case BackupCheck::kVersion: AfxMessageBox(ConfigBackupText(kTextOtherVersion)); return;
    case BackupCheck::kMagic: AfxMessageBox(kNotABackup); return;
    case BackupCheck::kLength: AfxMessageBox(ConfigBackupText(kTextBackupDamaged)); return;
    case BackupCheck::kTooManyUsers: AfxMessageBox(ConfigBackupText(kTextBackupTooMany)); return;
    case BackupCheck::kBadSlot: AfxMessageBox(ConfigBackupText(kTextBackupBadUser)); return;
  }

  // The settings file first and whole: the recorder and the pages read it
  // at any time, and a failed write must leave the old one.
  bool settingsWritten;
  {
    // The braces end the lock before ResetIpCameraTypes works on the same file.
    const std::filesystem::path host = Host(m_szSettingsPath);
    dvr::FileLock lock(host);
    // A lock that could not be had counts as a failed write, and the file is left alone.
    settingsWritten = lock.held() && dvr::ReplaceFileContents(host, contents.settings);
  }
  if (!settingsWritten) {
    AfxMessageBox(ConfigBackupText(kTextSettingsNotWritten));
  } else {
    // Must follow the replacement, since it edits the camera entries of the restored file.
    ResetIpCameraTypes(m_szSettingsPath);
  }
  // The store refuses a null list, which an empty vector may give.
  contents.users.reserve(1);
  // The users are tried only once the settings are in place, so a failure there leaves the store
  // as it was.
  const BOOL usersWritten = settingsWritten && m_registry.SaveUserList(contents.users.data(),
                                                                       static_cast<int>(contents.users.size()),
                                                                       theApp.m_nChannelCount);
  for (USERREC& user : contents.users) std::memset(&user, 0, sizeof user);
  if (!settingsWritten) return;
  // By now the settings are already the restored ones. The message names the users as the part
  // that failed, and the restore does not count as done.
  if (!usersWritten) {
    AfxMessageBox(ConfigBackupText(kTextUsersNotWritten));
    return;
  }
  AfxMessageBox(kFinish);
  m_nRestoreDone = TRUE;
}

BOOL CDlgConfigBackup::IsIpCameraLibraryPresent() {
  HMODULE library = LoadLibrary(kIpCameraLibrary);
  // A library that is there but cannot be loaded counts as absent too.
  if (!library) return FALSE;
  FreeLibrary(library);
  return TRUE;
}

void CDlgConfigBackup::ResetIpCameraTypes(const char* settingsPath) {
  if (IsIpCameraLibraryPresent()) return;
  corvane::camera_types::ResetIpCameras(settingsPath);
}
