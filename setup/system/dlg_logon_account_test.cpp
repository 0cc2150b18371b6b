// The Windows logon account popup with the default skin over a system
// record, with the platform's account list replaced: which accounts are
// listed, what OK stores, locked parts, the password box and the keys.
#include "setup/system/dlg_logon_account.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/kernel/net_users.h"
#include "platform/kernel/system_info.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/app/corvane_app.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_logon_account_test_local {

using Popup = Scripted<CDlgLogonAccount>;

// The buffer takes the longest Windows user name, 256 characters, and its terminator. It starts
// zeroed, so a failed call gives an empty string instead of stray bytes.
std::string Me() {
  char user[257] = {};
  DWORD size = sizeof user;
  GetUserName(user, &size);
  return user;
}

// Gives each test the same four accounts and a record that names carol. She is an administrator
// but not the Windows user, so the all-users setting alone decides whether the stored account can
// be selected in the list.
class LogonTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The Windows user, two other administrators (one named exactly
    // "Administrator") and a plain user.
    dvr::ReplaceLocalAccounts(std::vector<dvr::LocalAccount>{
        {"carol", "", "", true}, {Me(), "", "", true}, {"Administrator", "", "", true}, {"dave", "", "", false}});
    // Zeroing the whole record also leaves Service_Use at 0, so the logon part starts unlocked;
    // the lock test sets it to 1 itself.
    std::memset(&system, 0, sizeof system);
    system.Service_Logon = 1;
    std::strcpy(system.Service_ID, "carol");
    std::strcpy(system.Service_PW, "secret");
    system.Auto_DTime = 15;
  }
  // The replaced account list and theApp outlive the fixture object, so both are put back here or
  // later tests would run with them.
  void TearDown() override {
    dvr::ReplaceLocalAccounts(std::nullopt);
    theApp.m_nAllUser = 0;
    PopupTest::TearDown();
  }
  SYSTEMREC system{};
};

// Reads the names in list order. The combo belongs to the popup, so this has to be called from a
// step, while the window still exists.
std::vector<std::string> Listed(Popup& p) {
  auto* list = static_cast<CSkinCombo*>(p.GetControl(kLogonAccountId));
  std::vector<std::string> names;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString item;
    list->GetLBText(i, item);
    names.push_back(item.GetString());
  }
  return names;
}

// Selecting from 0 to -1 marks the whole text, so the typed characters replace what the box held
// instead of being added to it.
void Type(CWnd* edit, const std::string& text) {
  edit->SetFocus();
  edit->SendMessage(EM_SETSEL, 0, -1);
  dvr::inject::TypeText(text);
}

TEST_F(LogonTest, TheAllUsersSettingDecidesWhichAdministratorsAreListed) {
  // Run as "Administrator", the exact-name rule would list that account as well, and the two-name
  // list expected below would no longer fit.
  ASSERT_NE(Me(), "Administrator");
  for (const int allUsers : {0, 1}) {
    SCOPED_TRACE(allUsers);
    theApp.m_nAllUser = allUsers;
    Popup popup;
    popup.SetSystemData(&system);
    std::vector<std::string> listed;
    popup.steps = {[&](Popup& p) {
      EXPECT_EQ(WindowSize(&p), CRect(0, 0, 410, 240));
      listed = Listed(p);
    }};
    // No step closes the popup, so DoModal ends with the script's own result and not with IDOK or
    // IDCANCEL.
    EXPECT_EQ(popup.DoModal(), kStayedOpen);
    if (allUsers == 0) {
      EXPECT_EQ(listed, std::vector<std::string>{Me()});
    } else {
      // Administrator is missing because it is not the Windows user, and dave because he is not an
      // administrator.
      EXPECT_EQ(listed, (std::vector<std::string>{"carol", Me()}));
    }
  }
}

TEST_F(LogonTest, OkStoresTheControlsAndKeepsAnAccountThatIsNotListed) {
  theApp.m_nAllUser = 0;  // carol is not listed
  struct Case {
    const char* typed;
    int dtime;
  };
  // The typed times follow atoi: leading blanks are skipped and reading stops at the first
  // non-digit, so "  42abc" gives 42; "abc" has no number and gives 0; a minus sign is kept.
  for (const Case c : {Case{"  42abc", 42}, Case{"abc", 0}, Case{"-5", -5}}) {
    SCOPED_TRACE(c.typed);
    // The previous round stored 49 letters here, and the first step expects "secret" again.
    std::strcpy(system.Service_PW, "secret");
    Popup popup;
    popup.SetSystemData(&system);
    popup.steps = {
        [](Popup& p) {
          // With only the Windows user listed, carol cannot be selected; this missing selection is
          // what must keep Service_ID unchanged on OK.
          EXPECT_EQ(static_cast<CSkinCombo*>(p.GetControl(kLogonAccountId))->GetCurSel(), CB_ERR);
          EXPECT_EQ(TextOf(p.GetControl(kLogonPasswordId)), "secret");
          EXPECT_EQ(TextOf(p.GetControl(kLogonTimeId)), std::to_string(15));
          Type(p.GetControl(kLogonPasswordId), std::string(60, 'p'));
        },
        [&](Popup& p) { Type(p.GetControl(kLogonTimeId), c.typed); },
        [](Popup& p) { ClickOn(p.GetControl(kLogonOkId)); },
    };
    EXPECT_EQ(popup.DoModal(), IDOK);
    EXPECT_STREQ(system.Service_ID, "carol");
    // Of the 60 characters typed, 49 are stored.
    EXPECT_EQ(std::string(system.Service_PW), std::string(49, 'p'));
    EXPECT_EQ(system.Auto_DTime, c.dtime);
    system.Auto_DTime = 15;
  }
}

// The lock needs both values, the all-users setting and Service_Use. The box then shows unticked
// and the password empty although the record holds 1 and "secret", so OK would lose both if it
// stored what is on screen.
TEST_F(LogonTest, ALockedLogonPartKeepsItsStoredValues) {
  theApp.m_nAllUser = 1;
  system.Service_Use = 1;
  SYSTEMREC before = system;
  Popup popup;
  popup.SetSystemData(&system);
  popup.steps = {[](Popup& p) {
    EXPECT_FALSE(Ticked(p.GetControl(kLogonUseId)));
    EXPECT_FALSE(p.GetControl(kLogonUseId)->IsWindowEnabled());
    EXPECT_FALSE(p.GetControl(kLogonAccountId)->IsWindowEnabled());
    EXPECT_EQ(TextOf(p.GetControl(kLogonPasswordId)), "");
    ClickOn(p.GetControl(kLogonOkId));
  }};
  EXPECT_EQ(popup.DoModal(), IDOK);
  // Comparing the whole record also covers Auto_DTime, whose box was not touched and still stands
  // for 15.
  EXPECT_EQ(std::memcmp(&system, &before, sizeof system), 0);
}

TEST_F(LogonTest, ClearingTheBoxEmptiesThePasswordForGoodAndTheKeysActLikeTheButtons) {
  theApp.m_nAllUser = 1;
  for (const BYTE key : {BYTE(VK_RETURN), BYTE(VK_ESCAPE)}) {
    SCOPED_TRACE(int(key));
    // The Enter round stores an empty password, so the Escape round needs "secret" put back before
    // it can show that the value is kept.
    std::strcpy(system.Service_PW, "secret");
    Popup popup;
    popup.SetSystemData(&system);
    popup.steps = {
        [](Popup& p) {
          EXPECT_EQ(static_cast<CSkinCombo*>(p.GetControl(kLogonAccountId))->GetCurSel(), 0);  // carol
          ClickOn(p.GetControl(kLogonUseId));
        },
        [](Popup& p) {
          EXPECT_EQ(TextOf(p.GetControl(kLogonPasswordId)), "");
          // Ticking the box again must not bring the old password back; the next step finds the
          // field still empty.
          ClickOn(p.GetControl(kLogonUseId));
        },
        [key](Popup& p) {
          EXPECT_EQ(TextOf(p.GetControl(kLogonPasswordId)), "");
          // The focus goes to the popup itself, so that the key is not handled by the check box
          // clicked last.
          p.SetFocus();
          dvr::inject::PressKey(key);
        },
    };
    EXPECT_EQ(popup.DoModal(), key == VK_RETURN ? IDOK : IDCANCEL);
    EXPECT_STREQ(system.Service_PW, key == VK_RETURN ? "" : "secret");
    // Holds for both keys: Enter stores the box, which is ticked again, and Escape leaves the 1
    // that was there.
    EXPECT_EQ(system.Service_Logon, 1);
  }
}

}  // namespace dlg_logon_account_test_local
}  // namespace
}  // namespace corvane::system::testing
