// Tab 6 of the POS page: the XML parser files of a device (the text
// capture program's and the database's), and its user tables.
#pragma once

#include "setup/pos/pos_tab.h"

class CPosXmlTab : public CPosTab {
 public:
  using CPosTab::CPosTab;

  void Enter() override;
  // Stored whether shown or not: only a loaded device gets them. User
  // tables that could not be dropped keep their record, and the tab.
  BOOL Store() override;
  BOOL OnCommand(UINT nId, UINT nCode) override;

 private:
  void LoadSettings(int nDevice);
  BOOL StoreSettings();
  void OnDeviceChosen();
  void OnBrowseFile(UINT nEditId);
  void OnBrowseXmlFile();
  void OnBrowseDbXmlFile();
  void OnInfo();
  void OnUseDbXml();
  void OnUseUserTables();
  void OnUserTables();
  BOOL IsChecked(UINT nId);
  void EnableControl(UINT nId, BOOL bEnable);

  BOOL m_bXmlLoaded = FALSE;
  int m_nXmlDevice = 0;
};
