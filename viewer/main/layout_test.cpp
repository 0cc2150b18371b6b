// Every dialog of Lyskor opened headless in the default skin and looked at
// as a person meets it: nothing outside its window, no controls on top of
// each other, every text fitting, no blank button. With DVR_GALLERY_DIR
// set, each window's picture is saved there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "viewer/main/about_box.h"
#include "viewer/site_setup/dlg_backup_file.h"
#include "viewer/site_setup/dlg_dial_up.h"
#include "viewer/profile/dlg_new_profile.h"
#include "viewer/main/dlg_profile_login.h"
#include "viewer/profile/dlg_site_choice.h"
#include "viewer/site_setup/dlg_site_ports.h"
#include "viewer/site_setup/dlg_site_property.h"
#include "viewer/site_setup/dlg_site_setup.h"
#include "viewer/site_setup/site_setup_test_support.h"
#include "viewer/main/layout_test_support.h"
#include "viewer/main/lyskor_resources.h"

namespace lyskor::testing {
namespace {

// Opens `Dialog` modally through `run`, looks at it once it is up, and
// closes it.
template <class Dialog>
void Look(const std::string& name, const std::function<void(Dialog&)>& prepare = {},
          const std::function<INT_PTR(Dialog&)>& run = {}) {
  using Scripted = dvr::testing::Scripted<Dialog>;
  Scripted dialog;
  if (prepare) prepare(dialog);
  bool looked = false;
  dialog.steps = {[&](Scripted& d) {
    Expect(d.m_hWnd, name);
    looked = true;
  }};
  if (run) run(dialog);
  else dialog.DoModal();
  EXPECT_TRUE(looked) << name << " did not open";
}

class LyskorDialogsLayout : public SiteSetupTest {};

TEST_F(LyskorDialogsLayout, LoginAndProfileDialogs) {
  MakeProfile({"S1"});
  Look<CDlgProfileLogin>("login", [](CDlgProfileLogin& d) { d.SetSettingsFile(kSettingsFile); });
  Look<CDlgNewProfile>("new-profile");
  Look<CDlgSiteChoice>("site-choice", [this](CDlgSiteChoice& d) { d.SetProfile(&profile); });
}

TEST_F(LyskorDialogsLayout, SiteSetupAndEachOfItsPages) {
  const int index = MakeProfile({"S1", "S2"});
  using Scripted = dvr::testing::Scripted<CDlgSiteSetup>;
  Scripted dialog;
  int pages = 0;
  dialog.steps = {[&](Scripted& d) {
    for (HTREEITEM item = d.Tree().GetRootItem(); item; item = d.Tree().GetNextSiblingItem(item)) {
      d.Tree().SelectItem(item);
      Expect(d.m_hWnd, "site-setup-" + std::to_string(++pages));
    }
  }};
  dialog.DoModal(index);
  EXPECT_GT(pages, 1);
}

TEST_F(LyskorDialogsLayout, SiteAndBackupDialogs) {
  SITE_INFO site{};
  DWORD ports[5] = {24100, 24101, 24102, 24103, 24104};
  Look<CDlgSiteProperty>("site-property", [&](CDlgSiteProperty& d) { d.SetSite(&site); });
  Look<CDlgSitePorts>("site-ports", [&](CDlgSitePorts& d) { d.SetPorts(ports, 5); });
  Look<CDlgBackupFile>("backup-file");
  Look<CDlgRestoreFile>("restore-file");
  char user[20] = "admin", password[20] = "";
  Look<CDlgDialUp>("dial-up", [&](CDlgDialUp& d) { d.SetLogin(user, sizeof user, password, sizeof password); });
  RegisterLyskorResources();
  Look<CAboutDlg>("about");
}

}  // namespace
}  // namespace lyskor::testing
