// CPageFolders: the recording and log folders, the log size (1 to 49
// megabytes, else text 1396 and nothing saved) and the hide-the-task-bar
// switch, saved with CProfileStore::SaveGeneral: under the profile, or for
// a negative index (no profile) as the viewer-wide defaults, when only the
// recording folder can be set. The folder edits hold the 259 characters a
// folder field keeps. A child of the site setup dialog; window thread.
#pragma once

#include "platform/mfc.h"
#include "viewer/site_setup/setup_page.h"
#include "viewer/profile/profile_records.h"

class CPageFolders : public CSetupPage {
 public:
  CPageFolders();

  void Show(int nCmdShow) override;

 protected:
  BOOL OnInitDialog() override;
  void OnBrowseAvi();
  void OnBrowseLog();
  void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
  void Browse(int edit);

};
