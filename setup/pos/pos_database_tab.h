// Tab 3 of the POS page: a device's database (its type, a file's folder or
// a server's name, database and account), creating and connecting to it,
// compacting a file database, and the transaction tool.
#pragma once

#include "setup/pos/pos_tab.h"

class CPosDatabaseTab : public CPosTab {
 public:
  using CPosTab::CPosTab;

  void Enter() override;
  // The settings are taken only while the tab is shown; a refused path or
  // database name keeps the tab (and the page) open with nothing stored.
  BOOL Store() override;
  BOOL OnCommand(UINT nId, UINT nCode) override;

 private:
  enum class DbOutcome { kDone, kFailed, kDeclined };
  void LoadSettings(int nDevice);
  BOOL StoreSettings();
  void ShowFields(int nType);
  int ChosenType();
  void OnDeviceChosen();
  void OnKindChanged();
  void OnBrowseFolder();
  DbOutcome CreateDeviceDatabase(int nType);
  void OnCreate();
  void OnConnect();
  void OnCompact();
  void OnTransactionTool();

  CString m_strDbInfo;
};
