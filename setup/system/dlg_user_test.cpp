// The users page with the default skin over the real registry user store
// (and user.tmp in remote setup), driven by clicks and typed values with
// scripted message boxes; checked on the stored values, the change-log
// records and the bytes of user.tmp.
#include "setup/system/dlg_user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/password_scramble.h"
#include "platform/files/host_path.h"
#include "platform/registry/registry.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/users/user_store_test_support.h"
#include "setup/core/remote/recorder_paced_clock_test_support.h"
#include "setup/core/remote/remote_setup_test_support.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"
#include "setup/system/user_tmp_file.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace corvane::system::testing {
namespace {
namespace dlg_user_test_local {

using Page = dvr::testing::Scripted<CDlgUser>;

constexpr char kUserTmp[] = "C:\\Windows\\user.tmp";
constexpr char kLog[] = "c:\\SettingLog.dat";

// Returns an empty path after a failed mapping. The check is an EXPECT because a fatal assertion
// cannot be used in a function that returns a value.
std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host));
  return host;
}

// Reads in binary so that line ends and record bytes arrive unchanged. A file that cannot be
// opened gives an empty string.
std::string FileBytes(const char* windowsPath) {
  std::ifstream file(Host(windowsPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void PutFileBytes(const char* windowsPath, const std::string& bytes) {
  const auto host = Host(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
}

using corvane::testing::PutStoreValue;
using corvane::testing::StoreValue;

// Users in the store as the recorder keeps them: "id,password,rights".
void PutStore(const std::vector<std::string>& users, int defaultIndex = -1) {
  for (std::size_t i = 0; i < users.size(); ++i) {
    const std::string& u = users[i];
    // Only the password between the first two commas is scrambled; the rest is copied as written.
    // In "alice,pw,010110110005" the digits are seven rights (0101101), the level (1, User) and
    // the channel mask (0005, channels 1 and 3). The appended zeros are the two numbers that
    // travel with the user.
    const auto c1 = u.find(',');
    const auto c2 = u.find(',', c1 + 1);
    PutStoreValue(std::to_string(i), u.substr(0, c1) + "," + EncodePassword(kPasswordKey, u.substr(c1 + 1, c2 - c1 - 1)) +
                                         "," + u.substr(c2 + 1) + ",0,0");
  }
  PutStoreValue("TotalUser", std::to_string(users.size()));
  // The position of the marked user in the list, or -1 when nobody is marked.
  PutStoreValue("DefaultUser", std::to_string(defaultIndex));
}

// Replaces the whole text without key presses. The page's change handlers still carry it into the
// edit record, which the tests then read.
void Set(CDlgUser& p, UINT id, const std::string& text) { p.GetControl(id)->SetWindowText(text.c_str()); }

// The click beside every row, when rows fill the list: no row selected,
// then the list's click notification.
void ClickBesideFullList(Page& p) {
  // Index -1 applies the state to all items at once, which clears the selection. The notification
  // is sent by hand because a full list has no free area that a mouse click could hit.
  auto* list = static_cast<CSkinList*>(p.GetControl(kUserListId));
  list->SetItemState(-1, 0, LVIS_SELECTED);
  NMHDR click{list->m_hWnd, kUserListId, static_cast<UINT>(NM_CLICK)};
  p.SendMessage(WM_NOTIFY, kUserListId, reinterpret_cast<LPARAM>(&click));
}

// Clicks row `row` of the list, or below the last row with -1.
void ClickRow(CDlgUser& p, int row) {
  auto* list = static_cast<CSkinList*>(p.GetControl(kUserListId));
  CRect r;
  if (row >= 0) {
    ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_BOUNDS));
    // Narrows the row to its first 40 pixels, so that the click lands 20 pixels from its left edge
    // however wide the columns are.
    r.right = r.left + 40;
  } else {
    list->GetClientRect(&r);
    // The strip is 20 pixels high and the click hits its middle. This needs a list short enough to
    // leave that strip without rows.
    r.top = r.bottom - 20;
  }
  list->ClientToScreen(&r);
  dvr::inject::Click(r.CenterPoint().x, r.CenterPoint().y);
}

// Fills the identity edits for Add or Modify.
void Enter(CDlgUser& p, const std::string& id, const std::string& password, const std::string& confirm) {
  // Goes through the three edits and presses no button, so a test can still change the level or
  // the default mark before it clicks Add.
  Set(p, kUserIdEditId, id);
  Set(p, kUserPasswordId, password);
  Set(p, kUserConfirmId, confirm);
}

// Gives each test an empty user store, four cameras, no log and no user.tmp, in local setup. Tests
// that need users write them with PutStore before the page opens.
class UserPageTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    RegDeleteKey(HKEY_CURRENT_USER, kUserStoreKey);
    PutSettings(0);
    // The log grows with each store, so an old file would add its records to those a test counts.
    std::filesystem::remove(Host(kLog));
    std::filesystem::remove(Host(kUserTmp));
    theApp.m_nProgramMode = kModeLoginSetup;
    // The name of whoever is logged in, which stands first in each change-log text.
    theApp.m_strUserId = "operator";
    theApp.m_nStartSection = 0;
    theApp.m_bUsersChanged = 0;
    theApp.m_strUserTmpPath = kUserTmp;
    theApp.m_nRemoteChannelMode = 0;
  }
  void TearDown() override {
    // theApp outlives the test, so a test that switched to remote setup must not leave that mode
    // to the next one.
    theApp.m_nProgramMode = kModeLoginSetup;
    PopupTest::TearDown();
  }
  // Four cameras; `adminPw` allows changes to the first Admin.
  static void PutSettings(int adminPw) {
    PutFileBytes("C:\\Windows\\Tobrin.dat",
                 "[SYSTEM]\r\nBD_CHANNEL=4\r\nADMINPW=" + std::to_string(adminPw) + "\r\n");
  }
};

// An empty list has no row to click: the page opens with the blank record,
// its identity edits and Add open. What is typed is kept by a click beside
// the (missing) rows, and the added user is stored without the default
// mark it was not given, which it still lacks when the page opens again.
TEST_F(UserPageTest, AnEmptyStoreOpensReadyToAddAndKeepsWhatIsTyped) {
  // Both settings of ADMINPW must behave alike when there is no Admin to protect. The store is
  // wiped in each pass because the first one saves a user.
  for (const int adminPw : {0, 1}) {
    SCOPED_TRACE(adminPw);
    PutSettings(adminPw);
    RegDeleteKey(HKEY_CURRENT_USER, kUserStoreKey);
    Page page;
    // The steps run in order while the page is open. The effect of a click is checked in the step
    // after it.
    page.steps = {
        [&](Page& p) {
          EXPECT_EQ(static_cast<CSkinList*>(p.GetControl(kUserListId))->GetItemCount(), 0);
          EXPECT_TRUE(Enabled(p, kUserAddId));
          EXPECT_FALSE(Enabled(p, kUserModifyId));
          EXPECT_FALSE(Enabled(p, kUserDeleteId));
          for (UINT id : {kUserIdEditId, kUserPasswordId, kUserConfirmId}) EXPECT_TRUE(Enabled(p, id)) << id;
          EXPECT_EQ(DrawnText(p.GetTitle()), SkinText(kTextUsersTitle));
          const USERREC& e = p.GetEditRecord();
          // The blank record is an Admin (level 0) with all rights and all four cameras. That is
          // why its channel button is closed: an Admin sees all channels.
          EXPECT_EQ(e.rights[7], 0);
          for (int i = 0; i < 7; ++i) EXPECT_EQ(e.rights[i], 1) << i;
          for (int n = 0; n < 4; ++n) EXPECT_EQ(e.channels[n], 1) << n;
          EXPECT_EQ(TextOf(p.GetControl(kUserChannelsId)), SkinText(kTextAllChannels));
          EXPECT_TRUE(Ticked(p.GetControl(kUserAdminId)));
          EXPECT_FALSE(Ticked(p.GetControl(kUserDefaultId)));
          EXPECT_FALSE(Enabled(p, kUserChannelButtonId));
          p.GetControl(kUserIdEditId)->SetFocus();
          // Typed through the keyboard, unlike the other fields, so that the text takes the same
          // way as an operator's input.
          dvr::inject::TypeText("carol");
        },
        [](Page& p) { ClickRow(p, -1); },
        [](Page& p) {
          // A click beside the rows must not replace the started record with a fresh blank one,
          // neither in the edit nor in the record behind it.
          EXPECT_EQ(TextOf(p.GetControl(kUserIdEditId)), "carol");
          EXPECT_STREQ(p.GetEditRecord().id, "carol");
          Set(p, kUserPasswordId, "pw");
          Set(p, kUserConfirmId, "pw");
          ClickOn(p.GetControl(kUserAddId));
        },
        [](Page& p) {
          ASSERT_EQ(p.GetUserCount(), 1);
          // Ready for the next user at once.
          EXPECT_TRUE(Enabled(p, kUserIdEditId));
          EXPECT_TRUE(Enabled(p, kUserAddId));
          EXPECT_EQ(TextOf(p.GetControl(kUserIdEditId)), "");
          ClickOn(p.GetControl(kPageOkId));
        },
    };
    // 1 is the result OnOK passes to EndDialog, so it also shows that the store accepted the list.
    EXPECT_EQ(page.DoModal(), 1);
    EXPECT_EQ(StoreValue("TotalUser"), "1");
    EXPECT_EQ(StoreValue("DefaultUser"), "-1");
    // A second page reads the user back from the registry, which shows that the missing mark was
    // stored and not just displayed.
    Page again;
    again.steps = {[](Page& p) {
      auto* list = static_cast<CSkinList*>(p.GetControl(kUserListId));
      ASSERT_EQ(list->GetItemCount(), 1);
      EXPECT_EQ(std::string(list->GetItemText(0, 0).GetString()), "carol");
      EXPECT_EQ(std::string(list->GetItemText(0, 2).GetString()), SkinText(kTextNo));
      EXPECT_EQ(p.GetUsers()[0].isDefault, 0);
    }};
    // The page was not closed by any step, so DoModal reports that it stayed open.
    EXPECT_EQ(again.DoModal(), kStayedOpen);
  }
}

// Follows one user through add, modify and store, then a second user through a store of its own.
// The log must hold each change once, whatever the number of stores.
TEST_F(UserPageTest, AddedUsersAreStoredAndLoggedOnceInTheOrderMade) {
  // Shared by the steps below. The pointer is valid only while the channel window is open.
  CDlgChannelSelect* popup = nullptr;
  HWND popupWnd{};
  Page page;
  page.steps = {
      [](Page& p) { ClickRow(p, -1); },
      [](Page& p) {
        Enter(p, "bob", "pw", "pw");
        ClickOn(p.GetControl(kUserUserId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetEditRecord().rights[7], 1);
        EXPECT_TRUE(Enabled(p, kUserChannelButtonId));
        ClickOn(p.GetControl(kUserChannelButtonId));
      },
      [&](Page& p) {
        popup = dynamic_cast<CDlgChannelSelect*>(CWnd::FromHandle(::GetActiveWindow()));
        // The window may not be active yet; the step then asks to be run again instead of failing.
        if (!popup) return p.RunAgainLater();
        // The handle is kept apart because it can still be tested after the window object is gone.
        popupWnd = popup->m_hWnd;
        ClickOn(popup->GetButton(kChannelClearId));
      },
      [&](Page&) { ClickOn(popup->GetBox(1)); },
      [&](Page&) { ClickOn(popup->GetBox(3)); },
      [&](Page&) { ClickOn(popup->GetButton(kChannelOkId)); },
      [&](Page& p) {
        // The page gets the chosen channels when the window has closed, so the step waits for that
        // before it looks at the text.
        if (::IsWindow(popupWnd)) return p.RunAgainLater();
        EXPECT_EQ(TextOf(p.GetControl(kUserChannelsId)), "1,3,");
        ClickOn(p.GetControl(kUserAddId));
      },
      [](Page& p) {
        ASSERT_EQ(p.GetUserCount(), 1);
        auto* list = static_cast<CSkinList*>(p.GetControl(kUserListId));
        EXPECT_EQ(std::string(list->GetItemText(0, 0).GetString()), "bob");
        EXPECT_EQ(std::string(list->GetItemText(0, 1).GetString()), SkinText(kTextUser));
        // The blank record for the next user, ready to be typed.
        EXPECT_TRUE(Enabled(p, kUserIdEditId));
        ClickRow(p, 0);
      },
      [](Page& p) {
        EXPECT_TRUE(Enabled(p, kUserModifyId));
        EXPECT_TRUE(Enabled(p, kUserDeleteId));
        Set(p, kUserValue1Id, "5");
        ClickOn(p.GetControl(kUserModifyId));
      },
      [](Page& p) {
        // bob is not in the snapshot, as nothing has been stored since he was added. The change
        // therefore stands beside the add entry instead of being merged into it.
        ASSERT_EQ(p.GetChangeCount(), 2);
        EXPECT_EQ(p.GetChange(0).nAction, 1);
        EXPECT_EQ(p.GetChange(1).nAction, 2);
        ClickOn(p.GetControl(kPageApplyId));
      },
      [](Page& p) {
        EXPECT_EQ(theApp.m_bUsersChanged.load(), 1);
        ClickRow(p, -1);
      },
      [](Page& p) {
        // Added after the first store, so that the second store has exactly one new change to log.
        Enter(p, "root", "pw", "pw");
        ClickOn(p.GetControl(kUserAddId));
      },
      [](Page& p) { ClickOn(p.GetControl(kPageApplyId)); },
      [](Page& p) { ClickOn(p.GetControl(kPageApplyId)); },  // nothing new: no record
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Rights 0101101 and level 1 are followed by the channel mask: channels 1 and 3 are bits 0 and
  // 2, which gives 1 + 4 = 0005. The 5 behind it is the number entered before Modify.
  EXPECT_EQ(StoreValue("0"), "bob," + EncodePassword(kPasswordKey, "pw") + ",010110110005,5,0");
  // No level was chosen for root, so the blank record's Admin level, full rights and full channel
  // mask are stored.
  EXPECT_EQ(StoreValue("1"), "root," + EncodePassword(kPasswordKey, "pw") + ",11111110FFFFFFFF,0,0");
  EXPECT_EQ(StoreValue("TotalUser"), "2");
  EXPECT_EQ(StoreValue("DefaultUser"), "-1");
  const auto records = LogRecords();
  // Add bob, modify bob, add root. The first store emptied the pending list, so the second did not
  // repeat bob and the third wrote nothing.
  ASSERT_EQ(records.size(), 3u);
  const std::string bob = "operator, bob, User, X, X, X, O, O, O, O, X, X";
  EXPECT_EQ(records[0].index, 1u);
  EXPECT_EQ(records[0].kind, 201u);
  EXPECT_EQ(records[0].text, bob);
  EXPECT_EQ(records[1].index, 2u);
  // The same text as for the add: the number that changed from 0 to 5 is not part of the log text.
  EXPECT_EQ(records[1].text, bob);
  EXPECT_EQ(records[2].index, 1u);
  EXPECT_EQ(records[2].text, "operator, root, Admin, X, O, O, O, O, O, O, X, O");
}

// Each case gets a page of its own and tries one Add. The cases follow the order of the checks in
// Validate, from the empty id to the password that cannot be stored.
TEST_F(UserPageTest, ValidationRefusesInItsOrderAndChangesNothing) {
  PutStore({"admin,pw,11111110FFFFFFFF", "alice,pw,010110110005"});
  const std::string comma = "a.";  // '.' at an odd place scrambles to ','
  // Ten accented letters take 20 bytes in UTF-8. They are accepted while eleven are refused, which
  // shows that the id limit counts characters and not bytes.
  std::string tenWide;
  for (int i = 0; i < 10; ++i) tenWide += "\xC3\xA9";
  // One attempt to add a user and the message expected for it; idEmptied tells whether the refusal
  // must also clear the id edit.
  struct Case {
    std::string id, password, confirm;
    int text;  // 0: accepted
    bool idEmptied;
  };
  const std::vector<Case> cases = {
      {"", "pw", "pw", kTextNoUserId, false},
      {"abcdefghijk", "pw", "pw", kTextUserIdTooLong, true},
      {tenWide + "\xC3\xA9", "pw", "pw", kTextUserIdTooLong, true},
      {tenWide, "pw", "pw", 0, false},
      {"alice", "pw", "pw", kTextUserIdUsed, true},
      {"carl", "", "pw", kTextNoPassword, false},
      {"carl", "pw", "", kTextNoPassword, false},
      {"carl", "pw", "px", kTextPasswordsDiffer, false},
      {"carl", "abcdefghijk", "abcdefghijk", kTextUserPasswordTooLong, false},
      {"carl", comma, comma, kTextUserNotStorable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + " / " + c.password + " / " + c.confirm);
    dvr::script::Reset();
    // An answer is queued only where a refusal is due, since the accepted case must show no box at
    // all.
    if (c.text) dvr::script::AnswerMessageBox(IDOK);
    Page page;
    page.steps = {
        [](Page& p) { ClickRow(p, -1); },
        [&](Page& p) {
          Enter(p, c.id, c.password, c.confirm);
          ClickOn(p.GetControl(kUserAddId));
        },
        [&](Page& p) {
          if (c.text == 0) {
            EXPECT_TRUE(MessageTexts().empty());
            // The two stored users and the new one. Nothing is applied, so the next case starts
            // from two users again.
            EXPECT_EQ(p.GetUserCount(), 3);
            return;
          }
          EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(c.text)});
          EXPECT_EQ(p.GetUserCount(), 2);
          EXPECT_EQ(p.GetChangeCount(), 0);
          if (c.idEmptied) { EXPECT_EQ(TextOf(p.GetControl(kUserIdEditId)), ""); }
          // After these refusals both password edits must be typed again, because Validate empties
          // the pair and not just one of them.
          if (c.text == kTextPasswordsDiffer || c.text == kTextUserNotStorable) {
            EXPECT_EQ(TextOf(p.GetControl(kUserPasswordId)), "");
            EXPECT_EQ(TextOf(p.GetControl(kUserConfirmId)), "");
          }
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

TEST_F(UserPageTest, TheDefaultMarkMovesToTheNewUserAndItsHolderCannotBeDeleted) {
  // Position 1 marks alice, so the mark has an old holder from which it must be taken away.
  PutStore({"admin,pw,11111110FFFFFFFF", "alice,pw,010110110005", "bob,pw,010110110005"}, 1);
  dvr::script::AnswerMessageBox(IDOK);   // 302
  dvr::script::AnswerMessageBox(IDNO);   // 304 for bob
  Page page;
  page.steps = {
      [](Page& p) { ClickRow(p, -1); },
      [](Page& p) {
        Enter(p, "carl", "pw", "pw");
        ClickOn(p.GetControl(kUserDefaultId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetEditRecord().isDefault, 1);
        ClickOn(p.GetControl(kUserAddId));
      },
      [](Page& p) {
        ASSERT_EQ(p.GetUserCount(), 4);
        // The marks in the list are cleared by Add itself, before anything is stored. The third
        // column is checked as well because the rows are rewritten separately from the records.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p.GetUsers()[i].isDefault, 0) << i;
        EXPECT_EQ(p.GetUsers()[3].isDefault, 1);
        auto* list = static_cast<CSkinList*>(p.GetControl(kUserListId));
        EXPECT_EQ(std::string(list->GetItemText(1, 2).GetString()), SkinText(kTextNo));
        EXPECT_EQ(std::string(list->GetItemText(3, 2).GetString()), SkinText(kTextYes));
        ClickRow(p, 3);
      },
      [](Page& p) {
        EXPECT_FALSE(Enabled(p, kUserDefaultId));  // the holder keeps its mark
        ClickOn(p.GetControl(kUserDeleteId));
      },
      [](Page& p) { ClickRow(p, 2); },
      [](Page& p) { ClickOn(p.GetControl(kUserDeleteId)); },
      [](Page& p) {
        // Still four: carl was refused as holder of the mark and bob was kept by the answer No.
        EXPECT_EQ(p.GetUserCount(), 4);
        ClickOn(p.GetControl(kPageApplyId));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // The order shows that the holder is refused without a question, and that only bob's deletion
  // was asked about.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{SkinText(kTextDefaultUserKept), "Delete the user bob?"}));
  // The new user was appended behind three others, so his position is 3.
  EXPECT_EQ(StoreValue("DefaultUser"), "3");
}

TEST_F(UserPageTest, DeleteAsksWithTheIdShownLiterallyAndLogsOnlyLoadedUsers) {
  PutStore({"admin,pw,11111110FFFFFFFF", "alice,pw,010110110005"});
  // A skin whose question carries more conversions than the page passes.
  std::string ini = FileBytes("C:\\Program Files\\DVR\\skin\\Corvane.ini");
  const auto at = ini.find("\n304=");
  ASSERT_NE(at, std::string::npos);
  // Replaces the entry from its first digit up to the next line break, and leaves the line breaks
  // around it in place.
  ini.replace(at + 1, ini.find('\n', at + 1) - at - 1, "304=%s %s %n");
  PutFileBytes("C:\\Program Files\\DVR\\skin\\CorvaneOdd.ini", ini);
  // The loaded skin has to go first, so that the texts now come from the changed file.
  vizedod::UnloadSkin();
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\CorvaneOdd.ini", nullptr, 1), 1);
  for (int i = 0; i < 2; ++i) dvr::script::AnswerMessageBox(IDYES);
  Page page;
  page.steps = {
      [](Page& p) { ClickRow(p, -1); },
      [](Page& p) {
        Enter(p, "carl", "pw", "pw");
        ClickOn(p.GetControl(kUserAddId));
      },
      [](Page& p) { ClickRow(p, 2); },
      [](Page& p) { ClickOn(p.GetControl(kUserDeleteId)); },  // carl: its add entry goes, no delete entry
      [](Page& p) {
        // carl was never stored, so his deletion cancels his add entry and makes no entry of its
        // own.
        EXPECT_EQ(p.GetChangeCount(), 0);
        ClickRow(p, 1);
      },
      [](Page& p) { ClickOn(p.GetControl(kUserDeleteId)); },
      [](Page& p) {
        EXPECT_EQ(p.GetUserCount(), 1);
        // Row 0 holds an Admin: neither Modify nor Delete.
        EXPECT_FALSE(Enabled(p, kUserModifyId));
        EXPECT_FALSE(Enabled(p, kUserDeleteId));
        ClickOn(p.GetControl(kPageOkId));
      },
  };
  EXPECT_EQ(page.DoModal(), 1);
  // Only the first %s takes the id. The remaining conversions must appear as plain characters,
  // above all %n, which the printf family would treat as an order to write to memory.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"carl %s %n", "alice %s %n"}));
  EXPECT_EQ(StoreValue("TotalUser"), "1");
  const auto records = LogRecords();
  ASSERT_EQ(records.size(), 1u);
  // Action 3 is a delete. carl, who came and went between two stores, has no record.
  EXPECT_EQ(records[0].index, 3u);
  EXPECT_EQ(records[0].text, "operator, alice, User, X, X, X, O, O, O, O, X, X");
}

// The pending list describes the difference from the stored users, not the number of clicks on
// Modify.
TEST_F(UserPageTest, ModifyingALoadedUserBackToItsRecordDropsItsEntry) {
  PutStore({"admin,pw,11111110FFFFFFFF", "alice,pw,010110110005"});
  Page page;
  page.steps = {
      [](Page& p) { ClickRow(p, 1); },
      [](Page& p) {
        EXPECT_TRUE(Enabled(p, kUserIdEditId));
        Set(p, kUserValue1Id, "9");
        ClickOn(p.GetControl(kUserModifyId));
      },
      [](Page& p) {
        // The loaded record has 0 in this number, so 9 makes the record differ and adds a modify
        // entry.
        ASSERT_EQ(p.GetChangeCount(), 1);
        EXPECT_EQ(p.GetChange(0).nAction, 2);
        EXPECT_EQ(p.GetChange(0).user.carried1, 9);
        // With 0 the record equals the snapshot byte for byte again. The row is still selected
        // after the first Modify, so no further click on it is needed.
        Set(p, kUserValue1Id, "0");
        ClickOn(p.GetControl(kUserModifyId));
      },
      [](Page& p) { EXPECT_EQ(p.GetChangeCount(), 0); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(UserPageTest, TheStoreLimitIsHeldAndARefusedSaveLeavesFlagAndLog) {
  std::vector<std::string> users;
  // u0 is the Admin; the others are of level User, so their rows can be modified.
  for (int i = 0; i < 100; ++i) users.push_back("u" + std::to_string(i) + ",pw," + (i ? "010110110005" : "11111110FFFFFFFF"));
  // 99 users: the 100th is refused before anything changes.
  PutStore(std::vector<std::string>(users.begin(), users.begin() + 99));
  dvr::script::AnswerMessageBox(IDOK);
  {
    Page page;
    page.steps = {
        [](Page& p) { ClickBesideFullList(p); },
        [](Page& p) {
          Enter(p, "carl", "pw", "pw");
          ClickOn(p.GetControl(kUserAddId));
        },
        [](Page& p) {
          // The list is full at 99, one below the size of the array. The refusal comes before the
          // validation, so the id and password entered do not matter.
          EXPECT_EQ(p.GetUserCount(), 99);
          EXPECT_EQ(p.GetChangeCount(), 0);
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextListFull)});
  }
  // 100 users (written by another tool): the store refuses to save them.
  dvr::script::Reset();
  // One user more than the page would let an operator add, written straight into the registry.
  PutStore(users);
  // Two answers, one for the refusal after Apply and one for the refusal after OK.
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {
      [](Page& p) { ClickRow(p, 5); },
      [](Page& p) {
        Set(p, kUserValue1Id, "3");
        ClickOn(p.GetControl(kUserModifyId));
      },
      [](Page& p) { ClickOn(p.GetControl(kPageApplyId)); },
      [](Page& p) { ClickOn(p.GetControl(kPageOkId)); },  // stays open
      [](Page& p) { EXPECT_EQ(p.GetChangeCount(), 1); },
  };
  // OK was clicked too, yet a refused store must not end the dialog, or the operator would lose
  // the changes.
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, SkinText(kTextUsersNotSaved)));
  // Nothing outside the page may show the attempt: no changed flag, no log record, and u5 still
  // has 0 where the page holds 3.
  EXPECT_EQ(theApp.m_bUsersChanged.load(), 0);
  EXPECT_TRUE(LogRecords().empty());
  EXPECT_EQ(StoreValue("5"), "u5," + EncodePassword(kPasswordKey, "pw") + ",010110110005,0,0");
}

// Builds a record with values in its fields that are not all alike, so that a field lost or moved
// in user.tmp shows up when bytes are compared. Channels 0, 3, 6, 9, 12 and 15 are on. The id must
// fit its field, as strcpy does not check.
USERREC RemoteUser(const char* id, int level) {
  USERREC u{};
  std::strcpy(u.id, id);
  std::strcpy(u.password, "pw");
  for (int i = 0; i < 7; ++i) u.rights[i] = 1;
  u.rights[7] = level;
  for (int n = 0; n < 16; ++n) u.channels[n] = n % 3 == 0;
  u.carried1 = 4;
  u.carried2 = 1234;
  return u;
}

// Opens the page on two users, adds a third and compares the file before and after. The old
// records must come back unchanged, including the fields the page does not display.
TEST_F(UserPageTest, RemoteSetupEditsUserTmpAndKeepsItsBytes) {
  theApp.m_nProgramMode = kModeRemoteSetup;
  theApp.m_nRemoteChannelMode = 16;
  const USERREC remote[2] = {RemoteUser("admin", 0), RemoteUser("dora", 1)};
  ASSERT_TRUE(WriteUserTmp(kUserTmp, 16, remote, 2));
  const std::string before = FileBytes(kUserTmp);
  // Four bytes in front of the records, then 168 bytes for each user in channel mode 16: 4 + 336 =
  // 340.
  ASSERT_EQ(before.size(), 4u + 2u * 168u);
  Page page;
  page.steps = {
      [](Page& p) {
        ASSERT_EQ(p.GetUserCount(), 2);
        EXPECT_EQ(std::string(static_cast<CSkinList*>(p.GetControl(kUserListId))->GetItemText(1, 0).GetString()),
                  "dora");
        ClickRow(p, -1);
      },
      [](Page& p) {
        Enter(p, "eve", "pw", "pw");
        ClickOn(p.GetControl(kUserAddId));
      },
      [](Page& p) { ClickOn(p.GetControl(kPageOkId)); },
  };
  EXPECT_EQ(page.DoModal(), 1);
  const std::string after = FileBytes(kUserTmp);
  ASSERT_EQ(after.size(), 4u + 3u * 168u);
  // The file begins with the number of users; its lowest byte comes first.
  EXPECT_EQ(after[0], 3);
  EXPECT_EQ(after.substr(4, 2 * 168), before.substr(4, 2 * 168));
  // The third record starts at 4 + 336 = 340 with the id, which is read up to its terminator.
  EXPECT_EQ(std::string(after.c_str() + 4 + 2 * 168), "eve");
  EXPECT_EQ(theApp.m_bUsersChanged.load(), 1);
  // Remote changes set the changed flag but are not written to the local change log.
  EXPECT_TRUE(LogRecords().empty());
}

// Covers a file that is too short and a whole file that does not fit the channel mode. Both must
// open as an empty list that Apply refuses to write.
TEST_F(UserPageTest, AnUnreadableUserTmpIsNeverWrittenBack) {
  theApp.m_nProgramMode = kModeRemoteSetup;
  const USERREC remote[1] = {RemoteUser("admin", 0)};
  ASSERT_TRUE(WriteUserTmp(kUserTmp, 16, remote, 1));
  // 100 bytes leave 96 behind the head, less than the 168 of a single record.
  const std::string truncated = FileBytes(kUserTmp).substr(0, 100);
  struct Case {
    const char* name;
    std::string bytes;
    int mode;
  };
  // Both cases are built before the first pass begins, so the second still reads the whole file
  // that the first pass then overwrites with the short one.
  for (const Case& c : {Case{"truncated", truncated, 16}, Case{"mode 8", FileBytes(kUserTmp), 8}}) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    PutFileBytes(kUserTmp, c.bytes);
    theApp.m_nRemoteChannelMode = c.mode;
    dvr::script::AnswerMessageBox(IDOK);
    Page page;
    page.steps = {
        [](Page& p) {
          EXPECT_EQ(p.GetUserCount(), 0);
          ClickOn(p.GetControl(kPageApplyId));
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextNoRemoteUsers)});
    // The comparison of the bytes matters more than the message: an empty list written here would
    // replace the recorder's users.
    EXPECT_EQ(FileBytes(kUserTmp), c.bytes);
    EXPECT_EQ(theApp.m_bUsersChanged.load(), 0);
  }
}

// Remote setup end to end against the recorder simulator: the frame
// downloads user.tmp, opens the users page on it and sends the list back
// at its exit, in virtual time paced by the recorder.
class RemoteUserPageTest : public UserPageTest {
 protected:
  void TearDown() override {
    // Puts back the settings file that PutSettings writes, because theApp keeps the name after the
    // test.
    theApp.m_strConfigFileName = "Tobrin.dat";
    UserPageTest::TearDown();
  }
  // The frame on the users section; `step` runs on the page once it is
  // open; then the frame's exit. Answers the setup codes that reached the
  // recorder.
  std::vector<std::string> RunFrame(const std::vector<BYTE>& userTmp, const std::function<void(CDlgUser&)>& edit) {
    recorder_sim::Options options;
    // Sixteen channels, in keeping with the channel mode 16 for which the tests build their
    // user.tmp.
    const std::string settings = "[SYSTEM]\r\nBD_CHANNEL=16\r\n";
    options.setup.settings.assign(settings.begin(), settings.end());
    options.setup.users = userTmp;
    sim = std::make_unique<recorder_sim::RecorderSim>(options);
    EXPECT_TRUE(sim->Start());
    // The command line carries the simulator's ports, so the frame connects to it as if a viewer
    // had started the setup.
    const std::string line = corvane::core::testing::ViewerCommandLine(
        "admin", sim->port(recorder_sim::Port::kLive), sim->port(recorder_sim::Port::kTools),
        sim->port(recorder_sim::Port::kSound), sim->port(recorder_sim::Port::kSetup), viewer.GetSafeHwnd());
    theApp.ParseCommandLine(line.c_str());
    // The section of the users page, so the frame opens it without a click.
    theApp.m_nStartSection = 6;
    dvr::testing::Scripted<CDlgSetupMain> frame;
    CDlgUser* page = nullptr;
    frame.steps = {
        [&](auto& f) {
          // The download comes before the page, so the step pumps messages until the frame has
          // one.
          EXPECT_TRUE(corvane::core::testing::PumpUntilDone([&] { return f.GetPage() != nullptr; }));
          page = dynamic_cast<CDlgUser*>(f.GetPage());
          ASSERT_NE(page, nullptr);
          ClickRow(*page, -1);
        },
        [&](auto&) {
          // A failed assertion ends only the step it is in. The pointer is tested again because
          // the following steps run all the same.
          ASSERT_NE(page, nullptr);
          edit(*page);
        },
        [&](auto&) { ClickOn(page->GetControl(kPageApplyId)); },
        [](auto& f) { ClickOn(f.GetButton(kExitButtonId)); },
        corvane::core::testing::WaitForTheExit<dvr::testing::Scripted<CDlgSetupMain>>,
    };
    EXPECT_EQ(frame.DoModal(), IDCANCEL);
    std::vector<std::string> codes;
    // The simulator records the messages of all its ports; those of the setup port are kept in the
    // order they arrived.
    for (const auto& m : sim->Messages())
      if (m.port == recorder_sim::Port::kSetup) codes.push_back(m.code);
    return codes;
  }
  // Gives the body of the first setup message with this code. An empty result also stands for a
  // message that was never sent.
  std::vector<BYTE> Sent(const char* code) const {
    for (const auto& m : sim->Messages())
      if (m.port == recorder_sim::Port::kSetup && m.code == code) return m.body;
    return {};
  }
  corvane::core::testing::ViewerWindow viewer;
  std::unique_ptr<recorder_sim::RecorderSim> sim;
  // Declared last and so destroyed first: its callback reads sim, which must still exist as long
  // as the clock does.
  corvane::core::testing::RecorderPacedClock clock{[this] { return corvane::core::testing::SetupFilesTaken(sim.get()); }};
};

// Starts from the bytes the recorder serves and ends with those it receives, so download, page,
// file and upload are checked together.
TEST_F(RemoteUserPageTest, AUserAddedIsSentBackWithTheOthersByteForByte) {
  const USERREC remote[2] = {RemoteUser("admin", 0), RemoteUser("dora", 1)};
  ASSERT_TRUE(WriteUserTmp(kUserTmp, 16, remote, 2));
  const std::string bytes = FileBytes(kUserTmp);
  int listed = -1;
  const auto codes = RunFrame(std::vector<BYTE>(bytes.begin(), bytes.end()), [&](CDlgUser& p) {
    listed = p.GetUserCount();
    Enter(p, "eve", "pw", "pw");
    ClickOn(p.GetControl(kUserAddId));
  });
  EXPECT_EQ(listed, 2);
  // EE is the message that carries the user list; the test with the truncated file gets the same
  // codes without it.
  EXPECT_EQ(codes, (std::vector<std::string>{"CC", "DD", "EE"}));
  const std::vector<BYTE> sent = Sent("EE");
  // One record more than was downloaded: 4 + 504 = 508 bytes.
  ASSERT_EQ(sent.size(), 4u + 3u * 168u);
  EXPECT_EQ(sent[0], 3);
  // Both old records, from the end of the head up to byte 340, must equal what the recorder sent.
  EXPECT_EQ(std::string(sent.begin() + 4, sent.begin() + 4 + 2 * 168), bytes.substr(4));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data()) + 4 + 2 * 168), "eve");
}

TEST_F(RemoteUserPageTest, ATruncatedListIsNeverSentBack) {
  const USERREC remote[2] = {RemoteUser("admin", 0), RemoteUser("dora", 1)};
  ASSERT_TRUE(WriteUserTmp(kUserTmp, 16, remote, 2));
  // The first record is whole and the second breaks off after 20 of its 168 bytes. The page must
  // refuse the list altogether, since keeping the readable user would delete the other one on the
  // recorder.
  const std::string bytes = FileBytes(kUserTmp).substr(0, 4 + 168 + 20);
  dvr::script::AnswerMessageBox(IDOK);
  int listed = -1;
  // Nothing is edited here; the Apply click in RunFrame is enough to bring up the refusal that was
  // answered in advance.
  const auto codes = RunFrame(std::vector<BYTE>(bytes.begin(), bytes.end()), [&](CDlgUser& p) {
    listed = p.GetUserCount();
  });
  EXPECT_EQ(listed, 0);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextNoRemoteUsers)});
  // No EE, although the frame went through its normal exit: the refused Apply left nothing to
  // send.
  EXPECT_EQ(codes, (std::vector<std::string>{"CC", "DD"}));
}

// Enter is pressed with the focus in an edit, where an operator would press it after typing an id.
TEST_F(UserPageTest, EnterAndEscapeLeaveThePageOpenAndTheFactoryMakesIt) {
  Page page;
  page.steps = {
      [](Page& p) {
        p.GetControl(kUserIdEditId)->SetFocus();
        dvr::inject::PressKey(VK_RETURN);
      },
      [](Page&) { dvr::inject::PressKey(VK_ESCAPE); },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // The factory returns a page the caller owns. The cast checks its class, as the pointer type
  // alone would fit any page.
  std::unique_ptr<CDlgPage> made(CreatePage(kPageTypeUser));
  EXPECT_NE(dynamic_cast<CDlgUser*>(made.get()), nullptr);
}

TEST_F(UserPageTest, LevelsSetTheirRightsAndTheSecondNumberKeepsSevenDigits) {
  // alice: a User with the second number 1234.
  PutStoreValue("0", "admin," + EncodePassword(kPasswordKey, "pw") + ",11111110FFFFFFFF,0,0");
  // Written without PutStore, which always stores 0 for both numbers, while this test needs 1234
  // in the second.
  PutStoreValue("1", "alice," + EncodePassword(kPasswordKey, "pw") + ",010110110005,0,1234");
  PutStoreValue("TotalUser", "2");
  // For the one box expected here, which refuses more than seven digits.
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {
      [](Page& p) { ClickRow(p, 1); },
      [](Page& p) {
        EXPECT_EQ(TextOf(p.GetControl(kUserValue2Id)), "1234");
        EXPECT_TRUE(Ticked(p.GetControl(kUserValue2SwitchId)));
        ClickOn(p.GetControl(kUserGuestId));
      },
      [](Page& p) {
        const USERREC& e = p.GetEditRecord();
        // nRight1..7 and the level: Guest keeps only nRight4.
        EXPECT_EQ(std::vector<int>(e.rights, e.rights + 8), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 2}));
        EXPECT_EQ(TextOf(p.GetControl(kUserChannelsId)), SkinText(kTextAllChannels));
        EXPECT_FALSE(Enabled(p, kUserRight2Id));
        // Changing to Guest resets rights and channels but leaves the second number alone, unlike
        // the change to Admin in the next step.
        EXPECT_EQ(e.carried2, 1234);
        ClickOn(p.GetControl(kUserAdminId));
      },
      [](Page& p) {
        const USERREC& e = p.GetEditRecord();
        EXPECT_EQ(std::vector<int>(e.rights, e.rights + 8), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0}));
        // Admin sets the number to 0 and closes its switch. The page still remembers 1234, which
        // the switch needs later.
        EXPECT_EQ(e.carried2, 0);
        EXPECT_FALSE(Enabled(p, kUserValue2SwitchId));
        EXPECT_FALSE(Enabled(p, kUserChannelButtonId));
        ClickOn(p.GetControl(kUserUserId));
      },
      [](Page& p) {
        const USERREC& e = p.GetEditRecord();
        EXPECT_EQ(std::vector<int>(e.rights, e.rights + 8), (std::vector<int>{0, 1, 0, 1, 1, 0, 1, 1}));
        EXPECT_TRUE(Enabled(p, kUserValue2SwitchId));
        ClickOn(p.GetControl(kUserValue2SwitchId));
      },
      [](Page& p) {
        // The switch brings back the number the user was loaded with.
        EXPECT_EQ(TextOf(p.GetControl(kUserValue2Id)), "1234");
        // Nine digits, two too many. The first seven are kept, so the record holds 1234567.
        Set(p, kUserValue2Id, "123456789");
      },
      [](Page& p) {
        EXPECT_EQ(p.GetEditRecord().carried2, 1234567);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"At most 7 are allowed."});
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The page can be reached from the launcher's button and inside the frame; both ways must lead to
// this class with its own title.
TEST_F(UserPageTest, TheLauncherAndTheFrameOpenThePage) {
  corvane::testing::ExpectLauncherAndFrameOpen<CDlgUser>(
      kSectionButton6, 6, SkinText(kTextUsersTitle),
      [](CDlgUser& page) { EXPECT_EQ(TextOf(page.GetTitle()), SkinText(kTextUsersTitle)); });
}

TEST_F(UserPageTest, LooksAsExpectedWithThreeUsers) {
  // One user of each level, with the default mark on the second, so the picture covers the
  // different texts of the level and default columns.
  PutStore({"admin,pw,11111110FFFFFFFF", "alice,pw,010110110005", "bob,pw,00000002000F"}, 1);
  Page page;
  // An empty result means that the page matches the stored picture; otherwise the text is shown as
  // the reason for the failure.
  EXPECT_EQ(dvr::testing::LooksLike(page, std::string(CORVANE_SYSTEM_TESTDATA) + "/user_page.png"), "");
}

}  // namespace dlg_user_test_local
}  // namespace
}  // namespace corvane::system::testing
