// CPageIPServer: whether and how the viewer reports to a registration
// server: the use check (1018) enables the address, code and interval;
// Save (1013) writes them with CProfileStore::SaveIPServer (with the check
// cleared only the switch, keeping the stored server). The edits hold the
// 49 and 19 characters the fields keep. A child of the site setup dialog;
// window thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/site_setup/setup_page.h"
#include "viewer/profile/profile_records.h"

class CPageIPServer : public CSetupPage {
 public:
  CPageIPServer();

  void Show(int nCmdShow) override;

 protected:
  BOOL OnInitDialog() override;
  void OnUse();
  void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox m_comboInterval;
};
