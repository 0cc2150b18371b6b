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

class CDlgBackupFile : public CDialog {
 public:
  explicit CDlgBackupFile(CWnd* parent = nullptr);

  char m_szUser[256];
  char m_szPassword[256];
  CString m_strFileName;
  CString m_strFolder;
  // Where Fennick is looked for; the viewer's own folder by default.
  void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnBrowse();
  void OnStart();
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_strProgramFolder;
};

class CDlgRestoreFile : public CDialog {
 public:
  explicit CDlgRestoreFile(CWnd* parent = nullptr);

  char m_szUser[256];
  char m_szPassword[256];
  CString m_strFilePath;
  void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnChoose();
  void OnStart();
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_strProgramFolder;
};
