// The connection page through its controls, checking what its save
// leaves in the registry and in the settings file.
#include "viewer/site_setup/page_connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/profile/profile.h"
#include "platform/ui/dialog/answer_script.h"
#include "viewer/main/test_support.h"
#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_test_support.h"

namespace {

using namespace lyskor::testing;

// Each test works the page's controls and then reads back the registry and the settings file.
// `index` names the stored profile for both the page and Position(), so it has to be set before
// `host` is built.
class ConnectionPageTest : public SiteSetupTest {
 protected:
  // Opens the page on a profile with sites "alpha" and "beta".
  void Open(bool multiSite = true) {
    // The mode goes only into the profile in memory, so a Connection value found in the registry
    // later comes from the page's own save. The test of refused saves depends on this.
    index = MakeProfile({"alpha", "beta"});
    profile.connection = multiSite ? 1 : 0;
    host = std::make_unique<PageHost<CPageConnection>>(index, &profile);
    ASSERT_TRUE(host->Open());
    Pump();
  }
  lyskor::CGridCtrl& Grid() { return host->page.GetGrid(); }
  // Row 0 holds the headings, so grid row r stands for position r - 1. The texts go straight into
  // the cells, past the cell editor.
  void Row(int row, const char* site, const std::string& choice, const char* list = "") {
    Grid().SetItemText(row, 1, site);
    Grid().SetItemText(row, 2, choice.c_str());
    Grid().SetItemText(row, 3, list);
  }
  void Save() { host->Click(IDC_CONN_SAVE); }
  std::string Position(int p) { return ProfileKey(index, "Position" + std::to_string(p)); }
  std::string Setting(const char* key) {
    // A missing key gives an empty text here, which can't be mistaken for a stored "0".
    char value[16] = {};
    GetPrivateProfileString("SYSTEM", key, "", value, sizeof value, kSettingsFile);
    return value;
  }

  int index = -1;
  std::unique_ptr<PageHost<CPageConnection>> host;
};

TEST_F(ConnectionPageTest, SavesEachKindOfCameraChoice) {
  Open();
  const std::string all = Text(kTextAllCameras), listed = Text(kTextListedCameras);
  // The grid counts cameras from 1 and the registry from 0: choice 3 is stored as 2, and the list
  // 1,3,5 as 0,2,4. All cameras is stored as the count 32 without a list. In the last list the
  // empty entry, " 2" with its blank and "x" are passed over, which leaves cameras 1 and 3.
  struct Case {
    std::string choice;
    const char* list;
    DWORD count;
    const char* cameras;  // nullptr: no Cameras value
  } cases[] = {
      {"3", "", 1, "2"},
      {"32", "", 1, "31"},
      {all, "", 32, nullptr},
      {listed, "1,3,5", 3, "0,2,4"},
      {listed, "1,,3, 2,x", 2, "0,2"},  // only whole numbers are read
  };
  // Case i lands in row i + 1 and is read back from position i.
  int row = 1;
  for (const Case& c : cases) Row(row++, "alpha", c.choice, c.list);
  Save();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(RegNumber(ProfileKey(index), "Connection"), 1u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int p = static_cast<int>(i);
    SCOPED_TRACE(cases[i].choice + " " + cases[i].list);
    EXPECT_EQ(RegText(Position(p), "SiteKey"), "alpha");
    EXPECT_EQ(RegNumber(Position(p), "CameraCount"), cases[i].count);
    EXPECT_EQ(RegHas(Position(p), "Cameras"), cases[i].cameras != nullptr);
    if (cases[i].cameras) {
      EXPECT_EQ(RegText(Position(p), "Cameras"), cases[i].cameras);
    }
  }
  // The rows left at "no site" are stored with an empty key only.
  EXPECT_EQ(RegText(Position(35), "SiteKey"), "");
  EXPECT_FALSE(RegHas(Position(35), "CameraCount"));
  // Neither switch was clicked, so the save has to write the states they had when the page opened.
  EXPECT_EQ(Setting("AUTOLOGIN"), "1");
  EXPECT_EQ(Setting("CONNECTTYPE"), "0");
}

TEST_F(ConnectionPageTest, AnUnreadableRowFailsTheSaveAndWritesNothing) {
  const std::string listed = Text(kTextListedCameras);
  // A number outside 1 to 32 spoils the row, whether it is the choice itself or one entry of a
  // list. This differs from a list entry that is no number, which is only skipped.
  struct Case {
    std::string choice;
    const char* list;
  } cases[] = {{"33", ""}, {"", ""}, {"x", ""}, {"-1", ""}, {listed, "1,0,3"}, {listed, "33"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice + " " + c.list);
    // Every case gets a new profile, so no registry value of an earlier case can hide a wrong
    // write.
    Open();
    host->Click(IDC_CONN_AUTOLOGIN);  // cleared: the INI would change
    // The good row comes before the bad one: a save that wrote each row as it read it would leave
    // a SiteKey at position 0, which is checked below.
    Row(1, "alpha", "1");
    Row(2, "beta", c.choice, c.list);
    // Messages() is compared as a whole list, so it must hold the text of this case alone.
    dvr::script::Reset();
    const std::string before = ReadRootFile(kSettingsFile);
    // The answer is prepared before the save because the message box is modal and would otherwise
    // wait for a user.
    dvr::script::AnswerMessageBox(IDOK);
    Save();
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextBadPositions)});
    EXPECT_FALSE(RegHas(ProfileKey(index), "Connection"));
    EXPECT_FALSE(RegHas(Position(0), "SiteKey"));
    EXPECT_EQ(ReadRootFile(kSettingsFile), before);
    // The page is destroyed before its stored profile is deleted; the next Open makes both anew.
    host.reset();
    CProfileStore().DeleteProfile(index);
  }
}

TEST_F(ConnectionPageTest, SingleSiteModeNeedsASiteAndWritesOnlyTheModeAndTheSite) {
  Open();
  // This first save in multi-site mode leaves a known position, camera 4 of "beta", that the later
  // single-site save must not touch.
  Row(1, "beta", "4");
  Save();
  ASSERT_EQ(RegNumber(Position(0), "CameraCount"), 1u);

  host->Click(IDC_CONN_SINGLE);
  EXPECT_FALSE(Grid().IsWindowEnabled());
  auto* combo = static_cast<CComboBox*>(host->page.GetDlgItem(IDC_CONN_SITE_COMBO));
  EXPECT_TRUE(combo->IsWindowEnabled());
  combo->SetCurSel(-1);
  Row(1, "alpha", "x");  // the grid is not read in single-site mode
  dvr::script::AnswerMessageBox(IDOK);
  Save();
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextNoSingleSite)});
  // The mode is still the 1 of the first save, so the refused save did not write the 0 of
  // single-site mode.
  EXPECT_EQ(RegNumber(ProfileKey(index), "Connection"), 1u);

  combo->SetCurSel(1);
  Save();
  EXPECT_EQ(RegNumber(ProfileKey(index), "Connection"), 0u);
  EXPECT_EQ(RegText(ProfileKey(index), "SingleSite"), "beta");
  // The stored positions survive.
  EXPECT_EQ(RegText(Position(0), "SiteKey"), "beta");
  // Camera 4 is stored as 3. The "x" typed into the row since then had no effect.
  EXPECT_EQ(RegText(Position(0), "Cameras"), "3");
}

TEST_F(ConnectionPageTest, ALongTypedKeyIsCutToItsField) {
  Open();
  Grid().SetFocusCell(1, 1);
  // The real cell editor is opened, as SetItemText would bypass the typing this test is about.
  Grid().OnEditCell(1, 1, CPoint(-1, -1), VK_LBUTTON);
  Pump();
  CWnd* editor = Grid().GetCell(1, 1)->GetEditWnd();
  ASSERT_NE(editor, nullptr);
  // Selecting the whole text makes the typed characters replace what the cell showed.
  editor->SendMessage(EM_SETSEL, 0, -1);
  dvr::inject::TypeText(std::string(40, 'k'));
  Pump();
  dvr::inject::PressKey(VK_RETURN);
  Pump();
  ASSERT_EQ(std::string(Grid().GetItemText(1, 1)), std::string(40, 'k'));
  Grid().SetItemText(1, 2, "1");
  Save();
  // The grid keeps all 40 characters and the cut to 19 shows only in what is saved. The key
  // belongs to no site of the profile, yet the row is saved.
  EXPECT_EQ(RegText(Position(0), "SiteKey"), std::string(19, 'k'));
}

TEST_F(ConnectionPageTest, RefreshShowsThePositionsOfTheProfile) {
  index = MakeProfile({"alpha", "beta"});
  profile.connection = 1;
  // Fills a position in memory before the page exists, so the first refresh has to show it.
  // Cameras count from 0 here: 0, 2, 4, 6 must appear as 1,3,5,7, and the single camera 6 as 7.
  auto set = [&](int p, const char* key, uint16_t count, std::initializer_list<uint8_t> cameras) {
    POSITION_INFO& position = profile.positions[p];
    std::strcpy(position.siteKey, key);
    position.cameraCount = count;
    int slot = 0;
    for (uint8_t camera : cameras) position.cameras[slot++] = camera;
  };
  set(0, "alpha", 4, {0, 2, 4, 6});
  set(1, "beta", 1, {6});
  set(2, "BETA", 32, {});   // a key is found without regard to case
  set(3, "gone", 1, {0});   // no longer a site of the profile
  host = std::make_unique<PageHost<CPageConnection>>(index, &profile);
  ASSERT_TRUE(host->Open());
  Pump();
  auto row = [&](int r) {
    return std::string(Grid().GetItemText(r, 1)) + "|" + std::string(Grid().GetItemText(r, 2)) + "|" +
           std::string(Grid().GetItemText(r, 3));
  };
  EXPECT_EQ(row(1), "alpha|" + Text(kTextListedCameras) + "|1,3,5,7");
  EXPECT_EQ(row(2), "beta|7|");
  // The key appears as the position spells it, not as the site does.
  EXPECT_EQ(row(3), "BETA|" + Text(kTextAllCameras) + "|");
  // A position whose site is gone looks the same as one never set, such as row 36.
  EXPECT_EQ(row(4), Text(kTextNoSite) + "||");
  EXPECT_EQ(row(36), Text(kTextNoSite) + "||");
  EXPECT_EQ(std::string(Grid().GetItemText(0, 1)), Text(kTextSite));
  EXPECT_EQ(std::string(Grid().GetItemText(17, 0)), "17");
  EXPECT_TRUE(host->page.IsDlgButtonChecked(IDC_CONN_MULTI));
  EXPECT_TRUE(host->page.IsDlgButtonChecked(IDC_CONN_AUTOLOGIN));
  EXPECT_FALSE(host->page.IsDlgButtonChecked(IDC_CONN_CONNECTTYPE));
}

TEST_F(ConnectionPageTest, EveryRowWithoutASiteStoresEmptyKeysOnly) {
  Open();
  Save();
  for (int p = 0; p < kProfilePositions; ++p) {
    // The value must exist even though it is empty, so its presence is checked apart from its
    // text.
    EXPECT_TRUE(RegHas(Position(p), "SiteKey")) << p;
    EXPECT_EQ(RegText(Position(p), "SiteKey"), "") << p;
    EXPECT_FALSE(RegHas(Position(p), "CameraCount")) << p;
  }
}

TEST_F(ConnectionPageTest, TheTwoSwitchesAreWrittenEvenWithoutSites) {
  // A profile without sites: nothing to refresh, the switches still save.
  CProfileStore store;
  // Index -1 makes the store add a profile; the index it returns is the one to load and to open
  // the page on.
  index = store.SaveProfile(-1, "op", "pw");
  ASSERT_EQ(store.LoadProfile(index, profile, TRUE), 1);
  profile.connection = 1;
  host = std::make_unique<PageHost<CPageConnection>>(index, &profile);
  ASSERT_TRUE(host->Open());
  Pump();
  // The page opens with the first switch set and the second cleared, so one click on each turns
  // them to 0 and 1.
  host->Click(IDC_CONN_AUTOLOGIN);
  host->Click(IDC_CONN_CONNECTTYPE);
  Save();
  EXPECT_EQ(Setting("AUTOLOGIN"), "0");
  EXPECT_EQ(Setting("CONNECTTYPE"), "1");
  // Clicking back shows that a cleared switch is written as 0 over the earlier 1.
  host->Click(IDC_CONN_CONNECTTYPE);
  Save();
  EXPECT_EQ(Setting("CONNECTTYPE"), "0");
}

TEST_F(ConnectionPageTest, Picture) {
  index = MakeProfile({"alpha", "beta"});
  profile.connection = 1;
  std::strcpy(profile.positions[0].siteKey, "alpha");
  // Row 1 shows a list of three cameras and row 2 all cameras, so the picture covers both kinds of
  // text. The first camera keeps the value the profile came with.
  profile.positions[0].cameraCount = 3;
  profile.positions[0].cameras[1] = 2;
  profile.positions[0].cameras[2] = 4;
  std::strcpy(profile.positions[1].siteKey, "beta");
  profile.positions[1].cameraCount = 32;
  host = std::make_unique<PageHost<CPageConnection>>(index, &profile);
  ASSERT_TRUE(host->Open());
  Pump();
  // Paints what is still pending at once, so the comparison sees finished controls.
  host->UpdateWindow();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(host->m_hWnd, LYSKOR_SITE_SETUP_TESTDATA "/connection_page.png"), "");
}

}  // namespace
