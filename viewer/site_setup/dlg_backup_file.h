// CDlgBackupFile and CDlgRestoreFile: collect the file of a recorder's
// configuration backup and start Fennick (fennick_launch.h) to make it
// (mode 1) or restore from it (mode 2) with the opener's login. A start
// is told with text 1386 or 1384 and the dialog stays open; an empty
// field, an unusable login, an open Fennick or a failed start with text
// 1385; a missing Fennick program says nothing. Nothing is saved. Modal,
// window thread.
#pragma once

#include <string>

#include "platform/mfc.h"

// What both dialogs share: the opener's login, where Fennick is looked for
// and the start of Fennick in one mode.
class CFennickDialog : public CDialog {
 public:
  char m_szUser[256];
  char m_szPassword[256];
  // Where Fennick is looked for; the viewer's own folder by default.
  void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }

 protected:
  CFennickDialog(UINT templateId, CWnd* parent);
  // Starts Fennick in `mode` on `path` and tells the outcome: text `started`
  // on success, the launch failure on refusal.
  void StartFennickOn(int mode, const std::string& path, unsigned started);

 private:
  std::string m_strProgramFolder;
};

class CDlgBackupFile : public CFennickDialog {
 public:
  explicit CDlgBackupFile(CWnd* parent = nullptr);

  CString m_strFileName;
  CString m_strFolder;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnBrowse();
  void OnStart();
  DECLARE_MESSAGE_MAP()
};

class CDlgRestoreFile : public CFennickDialog {
 public:
  explicit CDlgRestoreFile(CWnd* parent = nullptr);

  CString m_strFilePath;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnChoose();
  void OnStart();
  DECLARE_MESSAGE_MAP()
};
