// CPageIPServer: whether and how the viewer reports to a registration
// server: the use check (1018) enables the address, code and interval;
// Save (1013) writes them with CProfileStore::SaveIPServer (with the check
// cleared only the switch, keeping the stored server). The edits hold the
// 49 and 19 characters the fields keep. A child of the site setup dialog;
// window thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/app/profile_records.h"

class CPageIPServer : public CDialog {
 public:
  CPageIPServer();

  void SetProfile(int index, PROFILE_INFO* profile);
  BOOL Create(CWnd* parent);
  void Show(int nCmdShow);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnUse();
  void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
  PROFILE_INFO* m_pProfile;
  int m_nIndex;
  CComboBox m_comboInterval;
};
