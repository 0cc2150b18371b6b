// What the site setup pages' tests share: the default skin loaded for its
// texts, a settings file of the test's own root, a profile in the
// registry, and a host dialog that holds one page as the site setup
// dialog does (SetProfile, Create, Show).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "viewer/profile/profile_records.h"

namespace lyskor::testing {

inline constexpr char kSettingsFile[] = "c:\\DezAded.ini";
inline constexpr int kPageHostTemplate = 9132;

// Registers the host template (a plain dialog large enough for a page).
void RegisterPageHost();

template <class Page>
class PageHost : public CDialog {
 public:
  PageHost(int index, PROFILE_INFO* profile) : CDialog(kPageHostTemplate), index_(index), profile_(profile) {
    RegisterPageHost();
  }
  ~PageHost() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  // The host as a modeless window (tests that need no modal loop).
  BOOL Open() { return CDialog::Create(kPageHostTemplate) && ShowWindow(SW_SHOW) >= 0; }
  // Clicks control `id` of the page and handles what followed.
  void Click(int id);

  Page page;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    page.SetProfile(index_, profile_);
    if constexpr (requires(Page& p) { p.SetSettingsFile(std::string()); }) page.SetSettingsFile(kSettingsFile);
    page.Create(this);
    page.Show(SW_SHOW);
    return TRUE;
  }

 private:
  int index_;
  PROFILE_INFO* profile_;
};

// Handles every waiting message.
void Pump();
// Clicks control `id` of `dialog` and handles what followed. A click whose
// handler runs a nested dialog is left to the loop instead
// (dvr::testing::ClickOn alone), so that a dialog's next step runs inside
// the nested dialog's loop.
void ClickHandled(HWND dialog, int id);

template <class Page>
void PageHost<Page>::Click(int id) {
  ClickHandled(page.GetSafeHwnd(), id);
}

template <class Page>
using ScriptedPage = dvr::testing::Scripted<PageHost<Page>>;

class SiteSetupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A profile "op" with the given site keys (ports default), saved and
  // loaded again into `profile` as the site setup dialog loads it.
  int MakeProfile(std::initializer_list<const char*> keys);
  // The text of the skin, as the page shows it.
  static std::string Text(unsigned id);
  // The message texts asked since the test began.
  static std::vector<std::string> Messages();

  PROFILE_INFO profile;
};

// Registry reads of the profile tree: "" / ~0u when absent.
std::string RegText(const std::string& key, const char* name);
DWORD RegNumber(const std::string& key, const char* name);
bool RegHas(const std::string& key, const char* name);
std::string ProfileKey(int index, const std::string& sub = "");

}  // namespace lyskor::testing
