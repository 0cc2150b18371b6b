// CDlgSiteProperty: one site of a profile: its key, address, login and
// connection method, with the ports dialog (button 1040) and the dial-up
// dialog (button 1043, only for method 1, which the method combo does not
// offer). OK takes key (19 characters), address (49), user (19) and
// password (19) into the site; a user holding a comma could never be read
// back from the registry, so OK refuses it with text 1410 and the dialog
// stays open. The ports and dial-up dialogs edit the site at once. Modal,
// window thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/profile/profile_records.h"

class CDlgSiteProperty : public CDialog {
 public:
  explicit CDlgSiteProperty(CWnd* parent = nullptr);

  // The site edited (not owned); none leaves the edits empty.
  void SetSite(SITE_INFO* site) { m_pSite = site; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnMethodChange();
  void OnPorts();
  void OnDialUp();
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedMethod() const;

  SITE_INFO* m_pSite;
  CButton m_btnDialUp;
  CComboBox m_comboMethod;
};
