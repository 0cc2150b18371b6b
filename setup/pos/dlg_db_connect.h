// CDlgDbConnect: where the recorder's main program keeps its log: a log
// file (path and size limit) or a database on an MS SQL server (server,
// database name, user, password). The system page's button 4047 opens it
// on the page's system record; OK copies the seven values (LogFile,
// LOGSIZE, LOGMODE, LOGUSER, LOGPW, LOGNAME, LOGSERVER) into the record,
// and the page writes them with its own Apply and OK. Close, Esc and Enter
// in an edit copy nothing; the popup never touches the settings file.
//
// The size is shown in megabytes (bytes >> 20) and kept as megabytes << 20
// on every change; a text without leading digits is 0 and more than 2047
// MB is taken as 2047, so the byte count stays a positive 32-bit number.
// Texts are kept to their fields (49 characters, the path 259, cut on a
// whole character). A mode other than 0 and 1 shows no radio and is kept
// unless one is clicked.
//
// Use: new CDlgDbConnect, SetConfigData(&system record), DoModal, delete.
//
// Skin: set 1; kDbBackground's single value is the background colour; OK and
// Close always exist, every other control where the skin defines its id.
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/system_record.h"
#include "setup/core/windows/skin_popup.h"

// The largest log size kept, in megabytes.
inline constexpr int kMaxLogSizeMb = 2047;

class CDlgDbConnect : public CSkinPopup {
 public:
  explicit CDlgDbConnect(CWnd* pParent = nullptr);
  ~CDlgDbConnect() override;

  // Keeps the record and copies its seven log values; null changes nothing.
  void SetConfigData(SYSTEMREC* pSystem);

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;

  afx_msg void OnOkButton();
  afx_msg void OnBrowse();
  afx_msg void OnModeFile();
  afx_msg void OnModeServer();
  afx_msg void OnSizeChange();
  afx_msg void OnUserChange();
  afx_msg void OnPasswordChange();
  afx_msg void OnNameChange();
  afx_msg void OnServerChange();
  DECLARE_MESSAGE_MAP()

 private:
  void FillServerTypes();
  void LoadControls();

  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pBrowse = nullptr;
  CSkinStatic* m_pLabels[8] = {};
  CSkinPanel* m_pPanels[2] = {};
  CSkinEdit* m_pFile = nullptr;
  CSkinEdit* m_pSize = nullptr;
  CSkinEdit* m_pUser = nullptr;
  CSkinEdit* m_pPassword = nullptr;
  CSkinEdit* m_pName = nullptr;
  CSkinEdit* m_pServer = nullptr;
  CSkinButton* m_pModeFile = nullptr;
  CSkinButton* m_pModeServer = nullptr;
  CSkinCombo* m_pServerType = nullptr;

  SYSTEMREC* m_pSystem = nullptr;
  char m_szLogFile[260] = {};
  std::uint32_t m_nLogSize = 0;
  char m_szUser[50] = {};
  char m_szPassword[50] = {};
  char m_szName[50] = {};
  char m_szServer[50] = {};
  std::uint32_t m_nLogMode = 0;
};
