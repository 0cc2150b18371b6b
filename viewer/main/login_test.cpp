// The login window, the new-profile dialog and the site choice through
// their controls, with the profiles in the registry and the site setup
// dialog opened from the login.
#include "viewer/main/dlg_profile_login.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/profile/profile.h"
#include "platform/testing/control_driver.h"
#include "platform/ui/dialog/answer_script.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/profile/dlg_new_profile.h"
#include "viewer/profile/dlg_site_choice.h"
#include "viewer/profile/login_ids.h"
#include "viewer/profile/profile_store.h"
#include "viewer/site_setup/dlg_site_setup.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_test_support.h"

namespace {
namespace login_test_local {

using namespace lyskor::testing;
using Login = dvr::testing::Scripted<CDlgProfileLogin>;
using NewProfile = dvr::testing::Scripted<CDlgNewProfile>;
using SiteChoice = dvr::testing::Scripted<CDlgSiteChoice>;
using dvr::testing::ClickOn;
using dvr::testing::DoubleClickOn;
using dvr::testing::kStayedOpen;

// Reads the text back from the child window itself, so a check sees what stands in the control.
// The id must name a control of the dialog, because the pointer is used untested.
std::string ItemText(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItem(id)->GetWindowText(text);
  return std::string(text);
}
std::vector<std::pair<std::string, DWORD>> Lines(CDlgProfileLogin& login) {
  std::vector<std::pair<std::string, DWORD>> lines;
  CListBox& list = login.DropList().List();
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    lines.emplace_back(std::string(text), static_cast<DWORD>(list.GetItemData(i)));
  }
  return lines;
}
// Reads the name display, which shows the selected profile whether or not the drop list is open.
std::string Shown(CDlgProfileLogin& login) {
  CString text;
  login.NameDisplay().GetWindowText(text);
  return std::string(text);
}

class LoginTest : public SiteSetupTest {
 protected:
  // gtest builds a new fixture for each test, so each test has its own application object. The
  // lock tests set or read m_bConfigLocked on it.
  CLyskorApp app;
};

// Three saves give indexes 0 to 2, and deleting the first two leaves gaps: carol is the first line
// but keeps index 2, and that index is what the login has to return and store as the last profile.
TEST_F(LoginTest, DeletedProfilesAreSkippedAndEnterLogsInOnTheFirst19Characters) {
  CProfileStore store;
  const std::string password = "p23456789012345678";  // 19 characters with the next
  ASSERT_EQ(store.SaveProfile(-1, "ann", "a1"), 0);
  ASSERT_EQ(store.SaveProfile(-1, "bob", "b1"), 1);
  ASSERT_EQ(store.SaveProfile(-1, "carol", (password + "9").c_str()), 2);
  ASSERT_EQ(store.DeleteProfile(0), 1);
  ASSERT_EQ(store.DeleteProfile(1), 1);
  Login login;
  login.steps = {[&](Login& h) {
                   EXPECT_EQ(Lines(h), (std::vector<std::pair<std::string, DWORD>>{{"carol", 2}}));
                   EXPECT_EQ(Shown(h), "carol");
                   // The stored password is 19 characters, and six X follow it here. Setting the
                   // text by program is not held back by an edit control's typing limit, so the
                   // login passes only if the surplus is left out of the comparison.
                   h.SetDlgItemText(IDC_LOGIN_PASSWORD, (password + "9XXXXXX").c_str());  // 25 characters
                   // Posted, not sent: the key has to travel through the dialog's message loop to
                   // act as Enter. A sent message would go straight to the edit control.
                   h.GetDlgItem(IDC_LOGIN_PASSWORD)->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
                 },
                 [](Login&) {}};
  EXPECT_EQ(login.DoModal(), IDOK);
  EXPECT_EQ(login.GetProfileIndex(), 2);
  EXPECT_EQ(login.GetHideState(), 0);
  EXPECT_EQ(CProfileStore().GetLastProfile(), 2);
  EXPECT_TRUE(Messages().empty());
}

// Both attempts happen in one run of the dialog. The wrong password must leave it open; the toggle
// is clicked only after that failure, so a hide state of 1 shows that it is read at the login that
// succeeds.
TEST_F(LoginTest, AWrongPasswordIsToldAndClearedAndTheToggleIsReadAfterwards) {
  CProfileStore().SaveProfile(-1, "ann", "right");
  Login login;
  login.steps = {[](Login& h) {
    h.SetDlgItemText(IDC_LOGIN_PASSWORD, "wrong");
    // The message box is modal and would block inside the click, so its answer has to be waiting
    // before the click.
    dvr::script::AnswerMessageBox(IDOK);
    ClickHandled(h, IDC_LOGIN_LOGIN);
    EXPECT_EQ(ItemText(h, IDC_LOGIN_PASSWORD), "");
    EXPECT_EQ(Messages(), std::vector<std::string>({Text(kTextWrongPassword)}));
    ClickHandled(h, IDC_LOGIN_HIDE);
    h.SetDlgItemText(IDC_LOGIN_PASSWORD, "right");
    ClickHandled(h, IDC_LOGIN_LOGIN);
  }};
  EXPECT_EQ(login.DoModal(), IDOK);
  EXPECT_EQ(login.GetProfileIndex(), 0);
  EXPECT_EQ(login.GetHideState(), 1);
}

TEST_F(LoginTest, PickingALineInTheDropListSelectsItsProfileAndHidesTheList) {
  CProfileStore store;
  store.SaveProfile(-1, "ann", "a1");
  store.SaveProfile(-1, "bob", "b1");
  // Makes ann the starting selection, so that the change to bob comes from the click in the list.
  store.SetLastProfile(0);
  Login login;
  login.steps = {[](Login& h) {
                   EXPECT_EQ(Shown(h), "ann");
                   ClickHandled(h, IDC_LOGIN_LIST_BUTTON);
                   ASSERT_TRUE(h.DropList().IsWindowVisible());
                   // The list hangs just below the name display.
                   CRect list, name;
                   h.DropList().GetWindowRect(&list);
                   h.NameDisplay().GetWindowRect(&name);
                   EXPECT_EQ(list.left, name.left);
                   EXPECT_EQ(list.top, name.bottom);
                   EXPECT_EQ(list.Width(), name.Width());
                   CRect line;
                   h.DropList().List().GetItemRect(1, &line);
                   ClickOn(&h.DropList().List(), line.CenterPoint());
                 },
                 [](Login& h) {
                   EXPECT_FALSE(h.DropList().IsWindowVisible());
                   EXPECT_EQ(Shown(h), "bob");
                   h.SetDlgItemText(IDC_LOGIN_PASSWORD, "b1");
                   ClickHandled(h, IDC_LOGIN_LOGIN);
                 }};
  EXPECT_EQ(login.DoModal(), IDOK);
  EXPECT_EQ(login.GetProfileIndex(), 1);
}

// Three saves give indexes 0 to 2, so a last profile of 9 names none of them. With profile 0 alive
// the login falls back to ann; with it deleted the first line left is bob, index 1.
TEST_F(LoginTest, TheLastProfileAboveTheHighestSelectsProfile0OrTheFirstLine) {
  struct Case {
    bool deleteFirst;
    std::string shown;
  };
  for (const Case& c : {Case{false, "ann"}, Case{true, "bob"}}) {
    CProfileStore store;
    store.SaveProfile(-1, "ann", "a1");
    store.SaveProfile(-1, "bob", "b1");
    store.SaveProfile(-1, "cid", "c1");
    if (c.deleteFirst) store.DeleteProfile(0);
    store.SetLastProfile(9);
    Login login;
    login.steps = {[&](Login& h) { EXPECT_EQ(Shown(h), c.shown); }};
    // The step checks the name and does not close the login, so kStayedOpen is the expected result
    // here and not a failure.
    EXPECT_EQ(login.DoModal(), kStayedOpen);
    // The second case deletes profile 0 and expects bob, which holds only when ann is saved at
    // index 0 again. The slots are therefore freed after each case.
    for (int i = 0; i < 3; ++i) store.DeleteProfile(i);
  }
}

// New opens the new-profile dialog and then the site setup, both modal over the login. The later
// steps run inside those nested loops, so they repeat themselves with RunAgainLater() until the
// window they need is there.
TEST_F(LoginTest, WithoutProfilesTheListOpensEmptyLoginAndEditDoNothingAndNewCreatesAndOpensTheSetup) {
  Login login;
  login.SetSettingsFile(kSettingsFile);
  login.steps = {[](Login& h) {
                   EXPECT_TRUE(Lines(h).empty());
                   // With no profile selected, Login and Edit must return without a word. No
                   // answer is prepared for a box, and Messages() is checked to be empty further
                   // down.
                   ClickHandled(h, IDC_LOGIN_LOGIN);
                   ClickHandled(h, IDC_LOGIN_EDIT);
                   // The drop list opens empty, and closes again.
                   ClickHandled(h, IDC_LOGIN_LIST_BUTTON);
                   EXPECT_TRUE(h.DropList().IsWindowVisible());
                   EXPECT_EQ(h.DropList().List().GetCount(), 0);
                   ClickHandled(h, IDC_LOGIN_LIST_BUTTON);
                   EXPECT_FALSE(h.DropList().IsWindowVisible());
                   EXPECT_TRUE(Messages().empty());
                   // The new-profile dialog runs modally from this click, and the next step has to
                   // work inside its loop.
                   ClickOn(h, IDC_LOGIN_NEW);
                 },
                 [](Login& h) {
                   // A modal dialog shows once its loop has run idle.
                   HWND create = ::FindWindow(nullptr, "New profile");
                   if (!create || !::IsWindowVisible(create)) return h.RunAgainLater();
                   ::SetDlgItemText(create, IDC_NEW_USER, "neu");
                   ::SetDlgItemText(create, IDC_NEW_PASSWORD, "pw");
                   ::SetDlgItemText(create, IDC_NEW_CONFIRM, "pw");
                   ClickOn(create, IDOK);
                 },
                 [](Login& h) {
                   // The setup starts after the new-profile dialog has closed. Until then
                   // RunningSetup() is null and the step is tried again.
                   if (!h.RunningSetup()) return h.RunAgainLater();
                   EXPECT_STREQ(h.RunningSetup()->m_szUser, "neu");
                   EXPECT_STREQ(h.RunningSetup()->m_szPassword, "pw");
                   h.RunningSetup()->EndDialog(IDCANCEL);
                 },
                 [](Login& h) {
                   // The setup was left with IDCANCEL, yet the profile stays: it was saved before
                   // the setup opened, got index 0 and is now listed and selected.
                   EXPECT_EQ(Lines(h), (std::vector<std::pair<std::string, DWORD>>{{"neu", 0}}));
                   EXPECT_EQ(Shown(h), "neu");
                 }};
  EXPECT_EQ(login.DoModal(), kStayedOpen);
  EXPECT_EQ(CProfileStore().GetLastProfile(), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LoginTest, TheConfigurationLockRefusesEditAndNew) {
  CProfileStore().SaveProfile(-1, "ann", "a1");
  app.m_bConfigLocked = 1;
  Login login;
  login.steps = {[](Login& h) {
    // The right password is filled in, so that a refusal of Edit comes from the lock and not from
    // the password check.
    h.SetDlgItemText(IDC_LOGIN_PASSWORD, "a1");
    // Two answers, one for the box of Edit and one for the box of New.
    dvr::script::AnswerMessageBox(IDOK);
    dvr::script::AnswerMessageBox(IDOK);
    ClickHandled(h, IDC_LOGIN_EDIT);
    ClickHandled(h, IDC_LOGIN_NEW);
    EXPECT_EQ(h.RunningSetup(), nullptr);
    ClickHandled(h, IDC_LOGIN_EXIT);
  }};
  EXPECT_EQ(login.DoModal(), IDCANCEL);
  // This vector constructor repeats the text: two refusals with the same words, and no other
  // message.
  EXPECT_EQ(Messages(), std::vector<std::string>(2, Text(kTextConfigLocked)));
}

// A delete inside the setup reaches beyond it: the login's list is empty afterwards, the
// configuration lock is set, and AUTOLOGIN in the settings file becomes 0. The last step clicks
// New to see the lock at work at once, without a restart.
TEST_F(LoginTest, AProfileDeletedInTheSetupLocksTheConfigurationAndEndsTheAutoLogin) {
  CProfileStore().SaveProfile(-1, "ann", "a1");
  Login login;
  login.SetSettingsFile(kSettingsFile);
  login.steps = {[](Login& h) {
                   h.SetDlgItemText(IDC_LOGIN_PASSWORD, "a1");
                   ClickOn(h, IDC_LOGIN_EDIT);
                 },
                 [](Login& h) {
                   // The setup object can exist before its window is shown, so both are awaited
                   // before its Delete button is clicked.
                   if (!h.RunningSetup() || !h.RunningSetup()->IsWindowVisible()) return h.RunAgainLater();
                   // Answers the question that the delete asks; it must be in place before the
                   // click.
                   dvr::script::AnswerMessageBox(IDYES);
                   ClickOn(*h.RunningSetup(), IDC_SETUP_DELETE);
                 },
                 [](Login& h) {
                   // The delete ends the setup by itself. The login's list is read only once the
                   // setup is gone.
                   if (h.RunningSetup()) return h.RunAgainLater();
                   EXPECT_TRUE(Lines(h).empty());
                   dvr::script::AnswerMessageBox(IDOK);
                   ClickHandled(h, IDC_LOGIN_NEW);
                 }};
  EXPECT_EQ(login.DoModal(), kStayedOpen);
  EXPECT_EQ(app.m_bConfigLocked, 1);
  // The default passed to the read differs from "0", so the comparison holds only if the key was
  // really written.
  char autoLogin[8] = {};
  GetPrivateProfileString("SYSTEM", "AUTOLOGIN", "", autoLogin, sizeof autoLogin, kSettingsFile);
  EXPECT_STREQ(autoLogin, "0");
  // The delete has its own message first, so only the last one is compared with the lock text.
  const auto said = Messages();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), Text(kTextConfigLocked));
}

// ann at index 0 is the one stored profile and the last one used. A refused entry must leave the
// count at 1 and the last profile at 0; the valid entry at the end gets index 1 and becomes the
// last profile.
TEST_F(LoginTest, NewProfileRefusesWhatCouldNotBeUsedAndWritesNothing) {
  CProfileStore().SaveProfile(-1, "ann", "a1");
  CProfileStore().SetLastProfile(0);
  struct Case {
    const char* user;
    const char* password;
    const char* confirm;
    unsigned text;
  };
  // Each row has one fault: passwords that differ, a name already taken, an empty name, an empty
  // password, a comma in the name. The expected text tells which check refused it.
  const Case cases[] = {
      {"bob", "one", "two", kTextPasswordMismatch}, {"ann", "pw", "pw", kTextUserExists},
      {"", "pw", "pw", kTextLoginFieldEmpty},       {"bob", "", "", kTextLoginFieldEmpty},
      {"b,b", "pw", "pw", kTextCommaInUser},
  };
  for (const Case& c : cases) {
    // Clears the messages of the case before, so that Messages() holds just the one box of this
    // case.
    dvr::script::Reset();
    NewProfile dialog;
    dialog.steps = {[&](NewProfile& h) {
      for (int id : {IDC_NEW_USER, IDC_NEW_PASSWORD, IDC_NEW_CONFIRM})
        EXPECT_EQ(h.SendDlgItemMessage(id, EM_GETLIMITTEXT), kLoginFieldChars);
      h.SetDlgItemText(IDC_NEW_USER, c.user);
      h.SetDlgItemText(IDC_NEW_PASSWORD, c.password);
      h.SetDlgItemText(IDC_NEW_CONFIRM, c.confirm);
      dvr::script::AnswerMessageBox(IDOK);
      ClickHandled(h, IDOK);
    }};
    // A refusal keeps the dialog open for another try, so DoModal() must not give IDOK.
    EXPECT_EQ(dialog.DoModal(), kStayedOpen) << c.user;
    EXPECT_EQ(Messages(), std::vector<std::string>({Text(c.text)})) << c.user;
    EXPECT_EQ(CProfileStore().GetProfileCount(), 1) << c.user;
    EXPECT_EQ(CProfileStore().GetLastProfile(), 0) << c.user;
  }
  NewProfile dialog;
  dialog.steps = {[](NewProfile& h) {
    EXPECT_EQ(ItemText(h, IDC_NEW_USER_LABEL), Text(kTextNewUserLabel));
    h.SetDlgItemText(IDC_NEW_USER, "bob");
    h.SetDlgItemText(IDC_NEW_PASSWORD, "pw");
    h.SetDlgItemText(IDC_NEW_CONFIRM, "pw");
    ClickHandled(h, IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(CProfileStore().GetLastProfile(), 1);
}

TEST_F(LoginTest, SiteChoiceNeedsSitesAndASelection) {
  {
    // A profile without sites leaves nothing to choose. The dialog tells so in one box and ends as
    // cancelled, which is why the plain class without steps is enough.
    PROFILE_INFO empty;
    dvr::script::AnswerMessageBox(IDOK);
    CDlgSiteChoice choice;
    choice.SetProfile(&empty);
    EXPECT_EQ(choice.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>({Text(kTextNoSites)}));
  }
  // Drops the message of the first part, as the step below compares the whole list of messages.
  dvr::script::Reset();
  MakeProfile({"north", "south", "east"});
  SiteChoice choice;
  choice.SetProfile(&profile);
  choice.steps = {[](SiteChoice& h) {
                    // The lambda is called on the spot: GetWindowText() needs a CString to fill,
                    // and this keeps the reading inside the comparison.
                    EXPECT_EQ(std::string([&] { CString t; h.GetWindowText(t); return t; }()),
                              Text(kTextSiteChoiceCaption));
                    dvr::script::AnswerMessageBox(IDOK);
                    // OK without a selection must be refused and leave the dialog open, since the
                    // next step goes on in the same window.
                    ClickHandled(h, IDOK);
                    EXPECT_EQ(Messages(), std::vector<std::string>({Text(kTextNoSiteChosen)}));
                  },
                  [](SiteChoice& h) {
                    CListBox* list = static_cast<CListBox*>(h.GetDlgItem(IDC_CHOICE_LIST));
                    ASSERT_EQ(list->GetCount(), 3);
                    CString second;
                    list->GetText(1, second);
                    EXPECT_EQ(std::string(second), "south");
                    CRect line;
                    list->GetItemRect(1, &line);
                    // A double click both selects and confirms: the dialog ends with IDOK and
                    // selection 1, counted from 0, which is "south".
                    DoubleClickOn(list, line.CenterPoint());
                  }};
  EXPECT_EQ(choice.DoModal(), IDOK);
  EXPECT_EQ(choice.GetSelection(), 1);
}

// The start-up without a command line: the login window opens; Exit ends
// the program before any main window.
HWND g_seenLogin = HWND();
// A timer procedure without a window, called by whichever message loop is running. That is how it
// reaches the login, whose modal loop runs inside InitInstance(). Ticks before the login is
// visible do nothing.
void LeaveTheLogin(HWND, UINT, UINT_PTR, DWORD) {
  HWND login = ::FindWindow(nullptr, "Lyskor");
  if (!login || !::IsWindowVisible(login)) return;
  // Kept for the test, which checks afterwards that the login was seen and that its window is
  // destroyed.
  g_seenLogin = login;
  ClickOn(login, IDC_LOGIN_EXIT);
}

TEST_F(LoginTest, TheStartUpRunsTheLoginAndExitEndsTheProgram) {
  // Without a window SetTimer ignores the id passed in and makes up its own, so the returned value
  // is the one to hand to KillTimer.
  const UINT_PTR timer = ::SetTimer(HWND(), 0, 10, LeaveTheLogin);
  ASSERT_NE(timer, 0u);
  // Blocks until the timer procedure has clicked Exit in the login.
  EXPECT_FALSE(app.InitInstance());
  ::KillTimer(HWND(), timer);
  EXPECT_NE(g_seenLogin, HWND());
  EXPECT_FALSE(::IsWindow(g_seenLogin));
  EXPECT_TRUE(Messages().empty());
}

}  // namespace login_test_local
}  // namespace
