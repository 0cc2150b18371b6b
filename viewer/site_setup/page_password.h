// CPagePassword: changes the profile's login password. Save (1013) takes
// the new password when the old one is right and the confirmation equals
// the new one (case-sensitive), stores it with CProfileStore::SaveProfile
// and says text 20; otherwise, and for an empty new password (which the
// store could not keep), text 1003 and nothing changes. The edits hold
// the 19 characters a password field keeps. A child of the site setup
// dialog; window thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/site_setup/setup_page.h"
#include "viewer/profile/profile_records.h"

class CPagePassword : public CSetupPage {
 public:
  CPagePassword();


 protected:
  BOOL OnInitDialog() override;
  void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
};
