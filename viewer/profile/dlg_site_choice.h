// CDlgSiteChoice: picks one site of a loaded profile from a list in site
// order. After IDOK GetSelection is the site's position in the profile's
// site array (-1 for none). Without sites it says so and ends with
// IDCANCEL. Modal, window thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/profile/profile_records.h"

class CDlgSiteChoice : public CDialog {
 public:
  explicit CDlgSiteChoice(CWnd* parent = nullptr);

  void SetProfile(PROFILE_INFO* profile) { m_pProfile = profile; }
  int GetSelection() const { return m_nSelection; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDblClk();
  DECLARE_MESSAGE_MAP()

 private:
  PROFILE_INFO* m_pProfile = nullptr;
  int m_nSelection = -1;
  CListBox m_list;
};
