// CPageConnection: the site setup page that decides what the main
// window's 36 tiles show. Single-site mode shows camera p of one chosen
// site at tile p; multi-site mode lists the 36 positions in a grid, each
// with a site and one camera, all cameras or a list of cameras. The page
// also holds two viewer-wide switches of "skin\DezAded.ini" ([SYSTEM]
// AUTOLOGIN and CONNECTTYPE).
//
// A child of the site setup dialog: SetProfile hands it the dialog's
// profile (which it edits in place, never owns) before Create; Show
// shows or hides it and refreshes it from the profile when shown. Save
// (button 1013) writes the positions with CProfileStore::SavePositions
// and the two switches into the INI; a row it cannot read shows text 21,
// single-site mode without a site text 22, and then nothing is written,
// neither the registry nor the INI (positions already read stay changed
// in the profile). Window thread only.
#pragma once

#include <string>

#include "platform/mfc.h"
#include "viewer/site_setup/setup_page.h"
#include "viewer/profile/profile_records.h"
#include "viewer/grid/grid_ctrl.h"

class CPageConnection : public CSetupPage {
 public:
  CPageConnection();

  // The page as a child of `parent`, hidden until Show.
  BOOL Create(CWnd* parent);
  void Show(int nCmdShow) override;
  // The settings file written on save; the program's own by default.
  void SetSettingsFile(const std::string& path) { m_strSettingsFile = path; }

  lyskor::CGridCtrl& GetGrid() { return m_grid; }

 protected:
  BOOL OnInitDialog() override;
  void OnSingleSite();
  void OnMultiSite();
  void OnSave();
  void OnAutoLogin();
  void OnConnectType();
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpGrid();
  void SetMode(BOOL multiSite);
  void Refresh();
  // Reads the grid rows into the profile's positions; FALSE at the first
  // row that cannot be read.
  BOOL ReadPositions();
  void WriteSettings();

  lyskor::CGridCtrl m_grid;
  CComboBox m_comboSite;
  int m_bAutoLogin;
  int m_bConnectType;
  std::string m_strSettingsFile;
};
