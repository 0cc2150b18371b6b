// CDlgConfigBackup: saves the local settings file (Tobrin.dat in the
// Windows directory) and the local user store into one backup file
// "<folder>\<name>.bak", and restores both from such a file (see
// backup_file.h for its layout). It always works on the local files, also
// in remote setup, where the pages edit a copy.
//
// Use: create it, DoModal, delete. The result is IDOK when a restore
// succeeded in this run, else IDCANCEL; on IDOK the system page ends
// without saving its in-memory settings, which the restore replaced.
//
// Backup: any failure shows a message and leaves no file; the file is
// written under a temporary name and renamed only when complete.
// Restore: the whole file is checked first (version, magic, length, user
// count, every user slot decrypting); a refused file changes nothing. Then
// Tobrin.dat is replaced atomically and the users are written; a step that
// fails is reported and the restore does not count as done.
//
// Skin (Corvane's set): 4083's single value is the background colour.
//
// Threads: the GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/users/registry_access.h"
#include "setup/core/windows/skin_popup.h"

class CDlgConfigBackup : public CSkinPopup {
 public:
  explicit CDlgConfigBackup(CWnd* pParent = nullptr);
  ~CDlgConfigBackup() override;

  void CreateControls() override;

  // Without the IP camera library a restored camera of an IP type would
  // not work on this PC: every camera 1 to BD_CHANNEL with TYPE above 0
  // gets TYPE and Image_Resolution "0". With the library nothing changes.
  static void ResetIpCameraTypes(const char* settingsPath);
  // Whether Ploverin loads from the program folder (it is freed at once).
  static BOOL IsIpCameraLibraryPresent();

  BOOL IsRestoreDone() const { return m_nRestoreDone; }

 protected:
  BOOL OnInitDialog() override;

  afx_msg void OnClose();
  afx_msg void OnBrowseFolder();
  afx_msg void OnBackup();
  afx_msg void OnChooseRestoreFile();
  afx_msg void OnRestore();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildSettingsPath();
  void EnsureKeyContainer();
  void Restore();

  CRegistryAccess m_registry;
  char m_szSettingsPath[MAX_PATH] = {};
  char m_szBackupPath[MAX_PATH] = {};
  char m_szRestorePath[MAX_PATH] = {};
  BOOL m_nRestoreDone = FALSE;

  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pBrowseFolderButton = nullptr;
  CSkinButton* m_pBackupButton = nullptr;
  CSkinButton* m_pBrowseFileButton = nullptr;
  CSkinButton* m_pRestoreButton = nullptr;
  CSkinEdit* m_pNameEdit = nullptr;
  CSkinPanel* m_pPanels[2] = {};
  CSkinStatic* m_pLabels[6] = {};
  CSkinStatic* m_pBackupFolder = nullptr;
  CSkinStatic* m_pRestoreFolder = nullptr;
  CSkinStatic* m_pRestoreTitle = nullptr;
};
