// The site setup dialog and its small pages through their controls,
// checking what stays behind in the registry.
#include "viewer/site_setup/dlg_site_setup.h"

#include <gtest/gtest.h>

#include <cstring>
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
using SetupDlg = dvr::testing::Scripted<CDlgSiteSetup>;
using dvr::testing::ClickOn;
// Values directly under this key are the viewer-wide defaults; a profile's own lie under
// ProfileKey.
constexpr char kRoot[] = "SOFTWARE\\Lyskor\\Profile";

// Valid only while the dialog runs and shows a page; ask again after Choose, which changes the
// page.
HWND PageOf(SetupDlg& h) { return h.CurrentPage()->GetSafeHwnd(); }
void Set(SetupDlg& h, int id, const char* text) { ::SetDlgItemText(PageOf(h), id, text); }
// A click on the shown page's control.
void Press(SetupDlg& h, int id) { ClickHandled(PageOf(h), id); }
// Selects the tree item that shows page `data`.
void Choose(SetupDlg& h, DWORD_PTR data) {
  // Selecting is enough: the tree's notification makes the dialog show the page. A value no item
  // carries leaves the selection alone.
  for (HTREEITEM item = h.Tree().GetRootItem(); item; item = h.Tree().GetNextSiblingItem(item))
    if (h.Tree().GetItemData(item) == data) h.Tree().SelectItem(item);
}

class SiteSetupDialogTest : public SiteSetupTest {};

// Index -1 opens the dialog with one tree item and no profile to delete. The steps run inside
// DoModal, so one of them has to end the dialog or the test would not return.
TEST_F(SiteSetupDialogTest, WithoutAProfileOnlyTheDefaultFoldersAreEdited) {
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) {
    EXPECT_EQ(h.Tree().GetCount(), 1u);
    EXPECT_FALSE(h.GetDlgItem(IDC_SETUP_DELETE)->IsWindowEnabled());
    EXPECT_EQ(std::string(h.Caption()), Text(kTextFoldersItem));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(PageOf(h), IDC_FOLDERS_LOG)));
    // The folder comes from the chooser; one longer than the field is refused.
    dvr::script::AnswerFile(dvr::script::Kind::kFolder, "d:\\video");
    Press(h, IDC_FOLDERS_AVI_BROWSE);
    // 3 + 200 + 1 + 60 = 264 characters, more than the 259 the folder edit takes, so the first
    // folder must stay.
    dvr::script::AnswerFile(dvr::script::Kind::kFolder, "d:\\" + std::string(200, 'a') + "\\" + std::string(60, 'b'));
    Press(h, IDC_FOLDERS_AVI_BROWSE);
    const auto asked = dvr::script::Asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Save Directory of  Getting Folder.");
    Press(h, IDC_PAGE_SAVE);
    h.EndDialog(IDCANCEL);
  }};
  EXPECT_EQ(dialog.DoModal(-1), IDCANCEL);
  EXPECT_TRUE(Messages().empty());
  // Both chooser answers were used up, so the long folder was offered and refused, not skipped.
  EXPECT_EQ(dvr::script::Pending(), 0u);
  EXPECT_EQ(RegText(kRoot, "AviPath"), "d:\\video");
  // The save also writes the settings the test left alone, here with their default values.
  EXPECT_EQ(RegText(kRoot, "LogPath"), "c:\\");
  EXPECT_EQ(RegNumber(kRoot, "LogSize"), 5u);
  EXPECT_EQ(RegNumber(kRoot, "AutoHideTask"), 0u);
}

// One profile has a site and one has none, which decides the page the dialog opens on.
TEST_F(SiteSetupDialogTest, OpensOnTheConnectionPageWithSitesAndShowsEachPage) {
  const int withSites = MakeProfile({"alpha"});
  const int withoutSites = CProfileStore().SaveProfile(-1, "solo", "pw");
  {
    SetupDlg dialog;
    dialog.steps = {[&](SetupDlg& h) {
      EXPECT_EQ(h.Tree().GetCount(), 5u);
      EXPECT_EQ(std::string(h.Caption()), Text(kTextConnectionItem));
      // The connection page is already shown, so it comes last; every step then has to bring up a
      // different window and hide the one before.
      const std::pair<DWORD_PTR, unsigned> pages[] = {
          {1, kTextSiteListItem}, {2, kTextFoldersItem}, {3, kTextIPServerItem}, {4, kTextPasswordItem},
          {0, kTextConnectionItem}};
      HWND seen = PageOf(h);
      for (const auto& [data, caption] : pages) {
        Choose(h, data);
        EXPECT_EQ(std::string(h.Caption()), Text(caption));
        EXPECT_NE(PageOf(h), seen);
        EXPECT_TRUE(::IsWindowVisible(PageOf(h)));
        EXPECT_FALSE(::IsWindowVisible(seen));
        seen = PageOf(h);
      }
      h.EndDialog(IDOK);
    }};
    EXPECT_EQ(dialog.DoModal(withSites), IDOK);
  }
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) {
    EXPECT_EQ(std::string(h.Caption()), Text(kTextSiteListItem));
    h.EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(withoutSites), IDOK);
  EXPECT_TRUE(Messages().empty());
}

// The dialog has no IDOK control, so the click can end it only through OnOkButton.
TEST_F(SiteSetupDialogTest, ButtonThreeIsTheOkButtonAndEndsWithOk) {
  const int index = MakeProfile({"alpha"});
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) {
    EXPECT_EQ(h.GetDlgItem(IDOK), nullptr);
    CWnd* ok = h.GetDlgItem(IDC_SETUP_OK);
    ASSERT_NE(ok, nullptr);
    CString text;
    ok->GetWindowText(text);
    EXPECT_EQ(std::string(text.GetString()), Text(kTextOkButton));
    ClickOn(ok);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SiteSetupDialogTest, TheLogSizeMustBeFromOneToFortyNine) {
  const int index = MakeProfile({"alpha"});
  const std::string general = ProfileKey(index, "General");
  SetupDlg dialog;
  dialog.steps = {[&](SetupDlg& h) {
    Choose(h, 2);
    // Both neighbours of the range, text, nothing, a number with a tail and a negative one; "4x"
    // must not pass as 4.
    for (const char* size : {"0", "50", "abc", "", "4x", "-1"}) {
      SCOPED_TRACE(size);
      // Clears the messages of the round before, so Messages holds just this round's refusal.
      dvr::script::Reset();
      dvr::script::AnswerMessageBox(IDOK);
      Set(h, IDC_FOLDERS_SIZE, size);
      Press(h, IDC_PAGE_SAVE);
      EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextBadLogSize)});
      // The profile starts without this value, so its absence shows that nothing was stored.
      EXPECT_FALSE(RegHas(general, "LogSize"));
    }
    dvr::script::Reset();
    Set(h, IDC_FOLDERS_SIZE, "49");
    Set(h, IDC_FOLDERS_LOG, "e:\\logs");
    Press(h, IDC_PAGE_SAVE);
    EXPECT_TRUE(Messages().empty());
    h.EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
  EXPECT_EQ(RegNumber(general, "LogSize"), 49u);
  EXPECT_EQ(RegText(general, "LogPath"), "e:\\logs");
  // A profile's save goes to its own General key and leaves the viewer-wide value unset.
  EXPECT_FALSE(RegHas(kRoot, "LogSize"));
}

TEST_F(SiteSetupDialogTest, TheIPServerPageKeepsTheServerWhenSwitchedOff) {
  const int index = MakeProfile({"alpha"});
  IPSERVER_INFO server{};
  std::strcpy(server.address, "reg.example");
  std::strcpy(server.code, "C0DE");
  server.notifyInterval = 30;
  // Stored before the dialog opens, because the page shows what the dialog loaded at its start.
  ASSERT_EQ(CProfileStore().SaveIPServer(index, 1, server), 1);
  const std::string ips = ProfileKey(index, "IPServer");
  SetupDlg dialog;
  dialog.steps = {[&](SetupDlg& h) {
    Choose(h, 3);
    EXPECT_EQ(::IsDlgButtonChecked(PageOf(h), IDC_IPS_USE), BST_CHECKED);
    auto* combo = static_cast<CComboBox*>(h.CurrentPage()->GetDlgItem(IDC_IPS_INTERVAL));
    EXPECT_EQ(combo->GetItemData(combo->GetCurSel()), 30u);
    Press(h, IDC_IPS_USE);
    EXPECT_FALSE(combo->IsWindowEnabled());
    // Typed while the server is off: the save below writes only the switch and keeps the stored
    // address.
    Set(h, IDC_IPS_ADDRESS, "other.example");
    Press(h, IDC_PAGE_SAVE);
    EXPECT_EQ(RegNumber(ProfileKey(index), "UseIPServer"), 0u);
    EXPECT_EQ(RegText(ips, "Address"), "reg.example");
    EXPECT_EQ(RegNumber(ips, "NotifyInterval"), 30u);

    // Switched on again, the page saves the address typed earlier, which is still in its edit.
    Press(h, IDC_IPS_USE);
    combo->SetCurSel(3);  // "10 min"
    Press(h, IDC_PAGE_SAVE);
    h.EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
  EXPECT_EQ(RegNumber(ProfileKey(index), "UseIPServer"), 1u);
  EXPECT_EQ(RegNumber(ips, "NotifyInterval"), 10u);
  EXPECT_EQ(RegText(ips, "Address"), "other.example");
  EXPECT_EQ(RegText(ips, "Code"), "C0DE");
}

TEST_F(SiteSetupDialogTest, ThePasswordChangesOnlyWithTheOldOneAndTwoEqualNewOnes) {
  const int index = MakeProfile({"alpha"});
  // Taken before the attempts; each refused one must leave the Info text exactly as it was.
  const std::string info = RegText(ProfileKey(index), "Info");
  SetupDlg dialog;
  dialog.steps = {[&](SetupDlg& h) {
    Choose(h, 4);
    // One reason for refusal each: a wrong old password, a confirmation that differs only in case,
    // and an empty new password.
    struct Case {
      const char *oldPw, *newPw, *confirm;
    } refused[] = {{"wrong", "new", "new"}, {"pw", "new", "neW"}, {"pw", "", ""}};
    for (const Case& c : refused) {
      dvr::script::Reset();
      dvr::script::AnswerMessageBox(IDOK);
      Set(h, IDC_PW_OLD, c.oldPw);
      Set(h, IDC_PW_NEW, c.newPw);
      Set(h, IDC_PW_CONFIRM, c.confirm);
      Press(h, IDC_PAGE_SAVE);
      EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextPasswordRefused)}) << c.oldPw << "/" << c.newPw;
      EXPECT_EQ(RegText(ProfileKey(index), "Info"), info);
    }
    dvr::script::Reset();
    // A successful change is also told with a message box, so it needs an answer too.
    dvr::script::AnswerMessageBox(IDOK);
    Set(h, IDC_PW_OLD, "pw");
    Set(h, IDC_PW_NEW, "s3cret");
    Set(h, IDC_PW_CONFIRM, "s3cret");
    Press(h, IDC_PAGE_SAVE);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextSaved)});
    h.EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
  // Room for 19 characters and the terminator, matching the limit of the password edits.
  char user[20] = {}, password[20] = {};
  ASSERT_TRUE(CProfileStore().GetProfileInfo(index, user, password));
  EXPECT_STREQ(user, "op");
  EXPECT_STREQ(password, "s3cret");
}

// The first run answers No and must stay open, or its second step would have no dialog to end with
// IDCANCEL. The second run has no EndDialog: Yes alone has to end it.
TEST_F(SiteSetupDialogTest, DeletingTheProfileEndsTheDialog) {
  const int index = MakeProfile({"alpha"});
  {
    SetupDlg dialog;
    dialog.steps = {[](SetupDlg& h) {
                      dvr::script::AnswerMessageBox(IDNO);
                      ClickOn(h, IDC_SETUP_DELETE);
                    },
                    [](SetupDlg& h) { h.EndDialog(IDCANCEL); }};
    EXPECT_EQ(dialog.DoModal(index), IDCANCEL);
    EXPECT_FALSE(dialog.IsProfileDeleted());
  }
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) {
    dvr::script::AnswerMessageBox(IDYES);
    ClickOn(h, IDC_SETUP_DELETE);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
  EXPECT_TRUE(dialog.IsProfileDeleted());
  // Deleting marks the profile's key; the key itself can still be read.
  EXPECT_EQ(RegNumber(ProfileKey(index), "Deleted"), 1u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Text(kTextDeleteQuestion), Text(kTextDeleteQuestion)}));
}

TEST_F(SiteSetupDialogTest, AProfileThatDoesNotLoadIsTold) {
  const int index = MakeProfile({"alpha"});
  // LoadProfile fails on a deleted profile, which makes this index one that cannot be loaded.
  ASSERT_EQ(CProfileStore().DeleteProfile(index), 1);
  // Queued before DoModal, as the message comes from OnInitDialog.
  dvr::script::AnswerMessageBox(IDOK);
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) { h.EndDialog(IDCANCEL); }};
  EXPECT_EQ(dialog.DoModal(index), IDCANCEL);
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextLoadFailed)});
}

// Asks the edits themselves for their limit; PageOf reaches a control only while its page is
// chosen, so each round chooses the page first.
TEST_F(SiteSetupDialogTest, EditsHoldNoMoreThanTheirFields) {
  const int index = MakeProfile({"alpha"});
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) {
    const struct {
      DWORD_PTR page;
      int edit;
      LRESULT limit;
    } edits[] = {{4, IDC_PW_NEW, 19},       {4, IDC_PW_CONFIRM, 19}, {2, IDC_FOLDERS_AVI, 259},
                 {2, IDC_FOLDERS_LOG, 259}, {3, IDC_IPS_ADDRESS, 49}, {3, IDC_IPS_CODE, 19}};
    for (const auto& e : edits) {
      Choose(h, e.page);
      EXPECT_EQ(::SendMessage(::GetDlgItem(PageOf(h), e.edit), EM_GETLIMITTEXT, 0, 0), e.limit) << e.edit;
    }
    h.EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
}

TEST_F(SiteSetupDialogTest, RestoreAsksFirstAndEndsTheDialog) {
  const int index = MakeProfile({"alpha"});
  SetupDlg dialog;
  // Set before DoModal, as an opener does; OnRestore copies the login into the restore dialog.
  std::strcpy(dialog.m_szUser, "admin");
  std::strcpy(dialog.m_szPassword, "1234");
  HWND restore = nullptr;
  dialog.steps = {
      [](SetupDlg& h) {
        dvr::script::AnswerMessageBox(IDNO);
        ClickOn(h, IDC_SETUP_RESTORE);
        Pump();
        // Yes: the restore dialog runs in the loop.
        dvr::script::AnswerMessageBox(IDYES);
        ClickOn(h, IDC_SETUP_RESTORE);
      },
      [&](SetupDlg& h) {
        restore = ::GetActiveWindow();
        // The restore dialog may not be up yet, so the step puts itself off until another visible
        // window is active.
        if (restore == h.m_hWnd || !::IsWindowVisible(restore)) return h.RunAgainLater();
        EXPECT_TRUE(::GetDlgItem(restore, IDC_RESTORE_START));
        // Closing the inner dialog returns to OnRestore, which ends the setup dialog; the test
        // does not do so itself.
        ClickOn(restore, IDOK);
      },
  };
  EXPECT_EQ(dialog.DoModal(index), IDOK);
  EXPECT_NE(restore, nullptr);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Text(kTextRestoreQuestion), Text(kTextRestoreQuestion)}));
}

TEST_F(SiteSetupDialogTest, PictureOfEachPage) {
  const int index = MakeProfile({"alpha", "beta"});
  SetupDlg dialog;
  dialog.steps = {[](SetupDlg& h) {
    // Indexed by page number, so the names must keep the order of the item data 0 to 4.
    const char* names[] = {"connection", "site_list", "folders", "ip_server", "password"};
    for (DWORD_PTR page = 0; page < 5; ++page) {
      Choose(h, page);
      // ShowPage only invalidates the caption; this paints it before the picture is compared.
      h.UpdateWindow();
      const std::string picture = std::string(LYSKOR_SITE_SETUP_TESTDATA "/site_setup_") + names[page] + ".png";
      EXPECT_EQ(dvr::testing::CompareWindowWithPicture(h.m_hWnd, picture), "");
    }
    h.EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(index), IDOK);
}

}  // namespace
