// CDlgSystem: the system section page. It edits, in memory, the recorder's
// general settings of section SYSTEM (name, location, live screen and spot
// monitor, log-off, watchdog, shutdown, logs and log size, CD burning,
// automatic start, start-up event, disk warnings and errors, relay
// schedules, e-mail, FTP, remote notification, sound, map), the sound
// record, the network table and the three audio-input values of
// AudioCtrl.ini, and opens the popups of those subjects on its records.
//
// Saving: Apply and OK write SYSTEM, the sound keys, NETWORK_CONTROL and
// AudioCtrl.ini at once; Cancel writes nothing. OK, and Cancel after an
// Apply, write one kind-203 change record ("<user>, " then O or X for
// AUTOSTART, log items 1, 3, 2, 4, 6, 5, UseEmail, RemoteNetUse). Apply
// and OK refuse, with a message and nothing written, an external burner
// without a program, and a log size outside 0 to 2047 MB (the size is
// kept in bytes in 32 bits).
//
// Links (outside remote setup): the automatic start is the Run value
// DVR_AutoStart (the path of Tarvisk.exe, quoted when it holds a blank)
// under HKEY_LOCAL_MACHINE when the application's all-users setting is 1,
// else HKEY_CURRENT_USER; the logon account goes to Tarvisk's window
// "Pell64" (tarvisk_command.h), which the page looks for when it opens and
// starts ("Tarvisk.exe /s") when it is missing; closing the page tells
// Tarvisk so. Button 4131 runs the map setup program Briscan.exe and waits
// for it, dispatching messages, with Apply disabled meanwhile; Apply, OK,
// Cancel and the page's destruction end every Briscan.exe, and a wait that
// outlives the page no longer touches it.
//
// A restore of the configuration (button 4081) ends the page with
// IDCANCEL, saving nothing and writing no record.
//
// Check box 4123 has no key: its flag lives as long as the page.
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/windows/dlg_page.h"

class CDlgSystem : public CDlgPage {
 public:
  CDlgSystem();
  ~CDlgSystem() override;

  void CreateControls() override;

  void FillLists();
  void LoadControls();
  void WriteChangeLog();

  // The links (dlg_system_links.cpp).
  void SetAutoStart(BOOL bOn);
  void SendServiceLogon(BOOL bOn);
  void SendTarviskCommand(BYTE nCommand, const char* pszId, const char* pszPassword);
  void SendTarviskClose();
  HWND StartTarvisk();
  void RunMapSetup();
  void KillMapSetup();
  // Button 4047: the log database connection popup on the page's record.
  void OpenDbConnect();

  // For tests.
  SYSTEMREC* GetSystem() const { return m_pSystem; }
  HWND GetTarviskWindow() const { return m_hTarvisk; }
  BOOL IsAccountChanged() const { return m_bAccountChanged; }
  BOOL IsUnkeyedOptionSet() const { return m_bUnkeyedOption; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg void OnApply();
  afx_msg void OnOkButton();
  afx_msg void OnNameChange();
  afx_msg void OnLocationChange();
  afx_msg void OnCheck(UINT nId);
  afx_msg void OnExternalBurner();
  afx_msg void OnSystemBurner();
  afx_msg void OnBrowseBurner();
  afx_msg void OnMapUse();
  afx_msg void OnCombo(UINT nId);
  afx_msg void OnRemoteNotify();
  afx_msg void OnDiskWarning();
  afx_msg void OnEmail();
  afx_msg void OnSound();
  afx_msg void OnShutdownTimes();
  afx_msg void OnDbConnect();
  afx_msg void OnStartupEvent();
  afx_msg void OnDiskError();
  afx_msg void OnConfigBackup();
  afx_msg void OnAccount();
  afx_msg void OnRelaySchedule();
  afx_msg void OnFtp();
  afx_msg void OnMapSetup();
  DECLARE_MESSAGE_MAP()

 private:
  // Whether a row of the control table is made, by its group.
  BOOL IsMade(const corvane::controls::ControlSpec& row) const;
  CComboBox* Combo(UINT id) const;
  void ApplyMapRule();
  // Apply's and OK's checks: FALSE (after the message) when nothing may be
  // saved. `pLogSizeMb` gets the typed log size.
  BOOL CheckBeforeSave(int* pLogSizeMb);
  void StoreLogSize(int nLogSizeMb);
  // The log size edit: shows the record's size in megabytes; the typed
  // size, -1 when it is out of 0..2047 (which the save refuses).
  void ShowLogSize();
  int TypedLogSizeMb();
  void ApplyAutoStart();
  // FALSE, after saying so, when the settings file refused the save.
  BOOL SaveAll();
  // The word of the settings record that holds item n (1 to 7) of the
  // LogOption list.
  int32_t& LogItem(int n) const;

  SYSTEMREC* m_pSystem = nullptr;
  SOUNDREC* m_pSound = nullptr;
  NETTABLE* m_pNetTable = nullptr;
  int m_nAudioInput[3] = {};
  CSettingLog m_SettingLog;
  BOOL m_bApplied = FALSE;
  BOOL m_bAccountChanged = FALSE;
  BOOL m_bUnkeyedOption = FALSE;
  BOOL m_bLoading = FALSE;
  HWND m_hTarvisk{};
  // Cleared when the page goes, so that a wait running under its handlers
  // (the map setup) knows not to touch it any more.
  std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
