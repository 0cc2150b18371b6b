// CSetupPage: what every page of the site setup dialog shares. A page is a
// child dialog made from its template over the dialog's page area; it
// edits the dialog's profile in place (never owns it) and saves its own
// part with its own button. SetProfile comes before Create; Show shows or
// hides the page, and pages that show the profile refresh from it when
// shown. Enter and Escape end nothing in a page. Window thread only.
#pragma once

#include "platform/mfc.h"
#include "viewer/profile/profile_records.h"

class CSetupPage : public CDialog {
 public:
  explicit CSetupPage(UINT nIDTemplate) : CDialog(nIDTemplate), m_nTemplate(nIDTemplate) {}

  void SetProfile(int index, PROFILE_INFO* profile) {
    m_nIndex = index;
    m_pProfile = profile;
  }
  // The page as a child of `parent`, hidden until Show.
  BOOL Create(CWnd* parent);
  virtual void Show(int nCmdShow) { ShowWindow(nCmdShow); }

 protected:
  void OnOK() override {}
  void OnCancel() override {}

  PROFILE_INFO* m_pProfile = nullptr;
  int m_nIndex = -1;

 private:
  UINT m_nTemplate;
};
