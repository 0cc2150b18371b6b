// The site list page and the site dialogs through their controls, checking
// the list and what its save leaves in the registry.
#include "viewer/site_setup/page_site_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/golden_picture.h"
#include "platform/testing/control_driver.h"
#include "platform/ui/dialog/answer_script.h"
#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_test_support.h"

namespace {

using namespace lyskor::testing;
using Host = ScriptedPage<CPageSiteList>;

using dvr::testing::ClickOn;

// Tests that open the property dialog run on Host: its steps keep running while that modal dialog
// waits for input, so a later step can fill it in. The other tests use PageHost, work the controls
// directly and pump the messages themselves.
class SiteListTest : public SiteSetupTest {
 protected:
  // Reads the shown text of column 0 from the top down, so a comparison checks the order of the
  // lines as well as their keys.
  std::vector<std::string> Keys(CPageSiteList& page) {
    std::vector<std::string> keys;
    for (int i = 0; i < page.GetList().GetItemCount(); ++i) keys.emplace_back(page.GetList().GetItemText(i, 0));
    return keys;
  }
  // State and mask name the same two bits, so the line gains selection and focus and its other
  // state bits stay as they are.
  static void Select(CPageSiteList& page, int line) {
    page.GetList().SetItemState(line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  // The pointer is the line's own copy, not an entry of the profile's array; it must not be used
  // after the line is deleted or the list refilled.
  static SITE_INFO* SiteOf(CPageSiteList& page, int line) {
    return reinterpret_cast<SITE_INFO*>(page.GetList().GetItemData(line));
  }
  // The modal dialog opened over the host, once it shows; null (and the
  // step runs again later) while the host is still the active window or
  // the dialog's loop has not run idle yet.
  static HWND Popup(Host& h, HWND below = nullptr) {
    HWND active = ::GetActiveWindow();
    // With the default `below` of null, the second test also catches a null active window, so
    // IsWindowVisible is not reached with it.
    if (active == h.m_hWnd || active == below || !::IsWindowVisible(active)) {
      h.RunAgainLater();
      return nullptr;
    }
    return active;
  }
  // A step that fills the property dialog and presses OK.
  static std::function<void(Host&)> FillSite(const char* key, const char* address, const char* user = "admin") {
    // The capture copies the pointers, not the characters, so the texts must live until the step
    // runs; the callers pass literals.
    return [=](Host& h) {
      HWND dialog = Popup(h);
      // Null means Popup has already asked for another run; nothing has been typed yet, so leaving
      // here loses nothing.
      if (!dialog) return;
      ::SetDlgItemText(dialog, IDC_PROP_KEY, key);
      ::SetDlgItemText(dialog, IDC_PROP_ADDRESS, address);
      ::SetDlgItemText(dialog, IDC_PROP_USER, user);
      ::SetDlgItemText(dialog, IDC_PROP_PASSWORD, "pw");
      ClickOn(dialog, IDOK);
    };
  }
};

// Three sites are typed after "alpha": "beta" is added, "alpha" is refused and "Alpha" is added,
// which leaves three lines to save.
TEST_F(SiteListTest, NewSitesKeepTheDefaultPortsAndADuplicateKeyIsRefused) {
  const int index = MakeProfile({"alpha"});
  Host host(index, &profile);
  host.steps = {
      [](Host& h) { ClickOn(h.page.m_hWnd, IDC_SITES_NEW); },
      FillSite("beta", "10.0.0.9"),
      [](Host& h) {
        // The answer is set up before the message box exists, because the box comes up inside the
        // next step's click on OK.
        dvr::script::AnswerMessageBox(IDOK);
        ClickOn(h.page.m_hWnd, IDC_SITES_NEW);
      },
      FillSite("alpha", "10.0.0.10"),  // taken
      [](Host& h) { ClickOn(h.page.m_hWnd, IDC_SITES_NEW); },
      FillSite("Alpha", "10.0.0.11"),  // keys differ by case
      [](Host& h) { ClickOn(h.page.m_hWnd, IDC_SITES_SAVE); },
      [](Host& h) { h.EndDialog(IDOK); },
  };
  ASSERT_EQ(host.DoModal(), IDOK);
  // Exactly one message: the second "alpha" raised it and "Alpha" did not.
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextDuplicateKey)});
  ASSERT_EQ(RegNumber(ProfileKey(index), "SiteCount"), 3u);
  // New lines go to the end, so Site0 to Site2 follow the order of entry without the refused one.
  const char* keys[] = {"alpha", "beta", "Alpha"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RegText(ProfileKey(index, "Site" + std::to_string(i)), "Key"), keys[i]);
  const std::string beta = ProfileKey(index, "Site1");
  EXPECT_EQ(RegText(beta, "Address"), "10.0.0.9");
  // The registry names count from 1 and this array from 0: Port3 is ports[2], 8800.
  const DWORD ports[] = {3000, 3001, 8800, 3003, 3005, 4000, 3007};
  for (int port = 0; port < kSitePorts; ++port)
    EXPECT_EQ(RegNumber(beta, ("Port" + std::to_string(port + 1)).c_str()), ports[port]) << port;
  // The profile in memory holds the saved list.
  ASSERT_EQ(profile.siteCount, 3);
  EXPECT_STREQ(profile.sites[1].user, "admin");
}

TEST_F(SiteListTest, EditingKeepsItsOwnKeyAndRefusesAnother) {
  const int index = MakeProfile({"alpha", "beta"});
  // Changed in memory only, after the profile was made; the page shows it because it fills its
  // list from this profile.
  profile.sites[0].method = 1;  // an older dial-up site
  Host host(index, &profile);
  host.steps = {
      [&](Host& h) {
        EXPECT_EQ(std::string(h.page.GetList().GetItemText(0, 2)), Text(kTextMethodDialUp));
        EXPECT_EQ(std::string(h.page.GetList().GetItemText(1, 2)), Text(kTextMethodLan));
        // A double click on a line edits it.
        CRect line;
        h.page.GetList().GetItemRect(1, &line, LVIR_LABEL);
        dvr::testing::DoubleClickOn(&h.page.GetList(), line.CenterPoint());
      },
      FillSite("beta", "192.168.0.7"),
      [&](Host& h) {
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(std::string(h.page.GetList().GetItemText(1, 1)), "192.168.0.7");
        dvr::script::AnswerMessageBox(IDOK);
        ClickOn(h.page.m_hWnd, IDC_SITES_EDIT);
      },
      FillSite("alpha", "192.168.0.8"),
      [&](Host& h) {
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextDuplicateKey)});
        EXPECT_EQ(Keys(h.page), (std::vector<std::string>{"alpha", "beta"}));
        EXPECT_STREQ(SiteOf(h.page, 1)->address, "192.168.0.7");
        // The dial-up site edited: the method combo offers no dial-up line.
        Select(h.page, 0);
        ClickOn(h.page.m_hWnd, IDC_SITES_EDIT);
      },
      [](Host& h) {
        HWND dialog = Popup(h);
        if (!dialog) return;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_PROP_DIALUP)));
      },
      [](Host& h) {
        HWND dialog = Popup(h);
        if (!dialog) return;
        if (!::IsWindowVisible(dialog)) return h.RunAgainLater();  // shown once its loop idles
        ::UpdateWindow(dialog);
        // The comparison returns a text describing the difference, so an empty one means the
        // pictures match.
        EXPECT_EQ(dvr::testing::CompareWindowWithPicture(dialog, LYSKOR_SITE_SETUP_TESTDATA "/site_property.png"), "");
        ClickOn(dialog, IDOK);
      },
      [&](Host& h) {
        // OK was pressed without touching the method, yet 1 became 0: confirming the dialog turns
        // a dial-up site into a LAN one.
        EXPECT_EQ(SiteOf(h.page, 0)->method, 0);
        EXPECT_EQ(std::string(h.page.GetList().GetItemText(0, 2)), Text(kTextMethodLan));
        h.EndDialog(IDOK);
      },
  };
  ASSERT_EQ(host.DoModal(), IDOK);
  // Nothing was saved.
  EXPECT_EQ(RegText(ProfileKey(index, "Site1"), "Address"), "127.0.0.1");
}

// The comma is refused by the dialog itself, before it closes; a duplicate key is refused by the
// page after the dialog has ended.
TEST_F(SiteListTest, AUserWithACommaIsRefusedAndTheDialogStaysOpen) {
  const int index = MakeProfile({"alpha"});
  Host host(index, &profile);
  HWND property = nullptr;
  host.steps = {
      [](Host& h) {
        dvr::script::AnswerMessageBox(IDOK);
        ClickOn(h.page.m_hWnd, IDC_SITES_NEW);
      },
      FillSite("beta", "10.0.0.9", "ad,min"),
      [&](Host& h) {
        // The window found here is the one FillSite filled. Its key and address are still in
        // place, so correcting the user is enough.
        property = Popup(h);
        if (!property) return;
        EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextCommaInUser)});
        ::SetDlgItemText(property, IDC_PROP_USER, "admin");
        ClickOn(property, IDOK);
      },
      [](Host& h) { ClickOn(h.page.m_hWnd, IDC_SITES_SAVE); },
      [](Host& h) { h.EndDialog(IDOK); },
  };
  ASSERT_EQ(host.DoModal(), IDOK);
  EXPECT_NE(property, nullptr);
  EXPECT_EQ(RegNumber(ProfileKey(index), "SiteCount"), 2u);
  PROFILE_INFO stored;
  // Reads the saved profile back into a second record, so the check does not rest on what the page
  // left in `profile`.
  ASSERT_EQ(CProfileStore().LoadProfile(index, stored, TRUE), 1);
  EXPECT_STREQ(stored.sites[1].user, "admin");
  // `stored` has its own site array, apart from the fixture's profile, so the test has to release
  // it.
  CProfileStore().FreeSites(stored);
}

TEST_F(SiteListTest, ThePortsDialogSetsPortsOneTwoFourThreeAndSeven) {
  Host host(MakeProfile({}), &profile);
  HWND property = nullptr;
  host.steps = {
      [](Host& h) { ClickOn(h.page.m_hWnd, IDC_SITES_NEW); },
      [&](Host& h) {
        // Kept outside the step because the next one must tell this dialog from the ports dialog
        // opened over it.
        property = Popup(h);
        if (property) ClickOn(property, IDC_PROP_PORTS);
      },
      [&](Host& h) {
        // Without `property` as `below`, the property dialog could be taken for the ports dialog
        // while it is still the active window.
        HWND ports = Popup(h, property);
        if (!ports) return;
        char shown[16] = {};
        ::GetDlgItemText(ports, IDC_PORTS_PORT4, shown, sizeof shown);
        EXPECT_STREQ(shown, "3003");
        const std::pair<int, const char*> edits[] = {{IDC_PORTS_PORT1, "5001"}, {IDC_PORTS_PORT2, "5002"},
                                                     {IDC_PORTS_PORT4, "5004"}, {IDC_PORTS_PORT3, "5003"},
                                                     {IDC_PORTS_PORT7, "-7"}};
        for (const auto& [id, text] : edits) ::SetDlgItemText(ports, id, text);
        ClickOn(ports, IDOK);
      },
      FillSite("gamma", "10.1.1.1"),
      [&](Host& h) {
        ASSERT_EQ(h.page.GetList().GetItemCount(), 1);
        // Ports 5 and 6 have no edit and keep 3005 and 4000. The text "-7" is stored as a DWORD,
        // 4294967289.
        const DWORD expected[] = {5001, 5002, 5003, 5004, 3005, 4000, static_cast<DWORD>(-7)};
        for (int port = 0; port < kSitePorts; ++port) EXPECT_EQ(SiteOf(h.page, 0)->ports[port], expected[port]) << port;
        h.EndDialog(IDOK);
      },
  };
  ASSERT_EQ(host.DoModal(), IDOK);
}

TEST_F(SiteListTest, TheSpinMovesTheSelectedLine) {
  const int index = MakeProfile({"a", "b", "c"});
  PageHost<CPageSiteList> host(index, &profile);
  ASSERT_TRUE(host.Open());
  Pump();
  CPageSiteList& page = host.page;
  CWnd* spin = page.GetDlgItem(IDC_SITES_SPIN);
  CRect area;
  spin->GetClientRect(&area);
  // The arrows sit one above the other, so a quarter of the height from the top or the bottom
  // falls in the middle of one.
  auto press = [&](bool up) {
    ClickOn(spin, CPoint(area.CenterPoint().x, up ? area.Height() / 4 : area.bottom - area.Height() / 4));
    Pump();
  };
  Select(page, 1);
  press(true);
  EXPECT_EQ(Keys(page), (std::vector<std::string>{"b", "a", "c"}));
  // The selection moves with the line, so a second press goes on moving the same site.
  EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 0);
  press(true);  // the first line up: nothing
  EXPECT_EQ(Keys(page), (std::vector<std::string>{"b", "a", "c"}));
  Select(page, 1);
  page.GetList().SetItemState(0, 0, LVIS_SELECTED);
  press(false);
  EXPECT_EQ(Keys(page), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 2);
  press(false);  // the last line down: nothing
  EXPECT_EQ(Keys(page), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(SiteListTest, DeletingEveryLineSavesAnEmptyListAndLeavesTheOldKeys) {
  const int index = MakeProfile({"a", "b"});
  PageHost<CPageSiteList> host(index, &profile);
  ASSERT_TRUE(host.Open());
  Pump();
  host.Click(IDC_SITES_DELETE);  // nothing selected: nothing happens
  EXPECT_EQ(host.page.GetList().GetItemCount(), 2);
  for (int i = 0; i < 2; ++i) {
    Select(host.page, 0);
    host.Click(IDC_SITES_DELETE);
  }
  EXPECT_EQ(host.page.GetList().GetItemCount(), 0);
  host.Click(IDC_SITES_SAVE);
  EXPECT_EQ(RegNumber(ProfileKey(index), "SiteCount"), 0u);
  // Saving fewer sites does not remove the old Site keys; SiteCount alone tells how many of them
  // count.
  EXPECT_EQ(RegText(ProfileKey(index, "Site1"), "Key"), "b");
  EXPECT_EQ(profile.siteCount, 0);
  EXPECT_EQ(profile.sites, nullptr);
}

TEST_F(SiteListTest, Picture) {
  const int index = MakeProfile({"alpha", "beta"});
  // One site of each method, so the picture shows both method texts.
  profile.sites[1].method = 1;
  PageHost<CPageSiteList> host(index, &profile);
  ASSERT_TRUE(host.Open());
  Select(host.page, 0);
  Pump();
  host.UpdateWindow();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(host.m_hWnd, LYSKOR_SITE_SETUP_TESTDATA "/site_list_page.png"), "");
}

}  // namespace
