// The login window driven as an operator would: typing into its fields,
// clicking its skin elements, the on-screen keyboard's messages.
#include "setup/core/windows/dlg_login.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "common/password_scramble.h"
#include "common/registry_helper.h"
#include "platform/base/clock.h"
#include "platform/display/input_injection.h"
#include "platform/files/system_root.h"
#include "platform/registry/registry.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/users/user_record.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/windows/fallback_texts.h"

namespace corvane::core::testing {
namespace {

using dvr::testing::kStayedOpen;
using dvr::testing::Scripted;
using Login = Scripted<CDlgLogin>;

// Centres of the skin's elements in the window (LoginMSkin.ini).
constexpr POINT kLogInCentre{80, 196};
constexpr POINT kCancelCentre{320, 196};

// The expected texts are read from the loaded skin instead of being repeated here, so a skin must
// be loaded before the call.
std::string SkinText(int id) { return Vizedod_54(id, 1); }

std::string Stored(const char* name) {
  CRegistryHelper helper;
  return helper.ReadString(HKEY_CURRENT_USER, kUserStoreKey, name, "<none>").GetString();
}

// Builds the stored form of an account: ID, scrambled password, rights and a closing 0, joined by
// commas. A comma inside the ID or the scrambled password would shift the fields, which is why
// such input has to be refused.
std::string Record(const std::string& id, const std::string& password, const char* rights) {
  return id + "," + EncodeUserPassword(password, kPasswordKey) + "," + rights + ",0";
}

// What one run of the dialog left behind: the code DoModal returned (kStayedOpen when the steps
// ran out with the dialog still up), the message box texts in the order shown, and the user
// record.
struct Outcome {
  INT_PTR result;
  std::vector<std::string> told;
  std::string record;
};

// Types the ID and the password into their fields and clicks "Log in".
void TypeAndLogIn(Login& d, const std::string& id, const std::string& password) {
  // The strings are captured by copy because the steps run later, inside DoModal. A caller passing
  // literals such as "admin" only makes temporaries, and these are gone by then.
  d.steps.push_back([id](Login& l) {
    l.GetDlgItem(kLoginIdEdit)->SetFocus();
    dvr::inject::TypeText(id);
  });
  d.steps.push_back([password](Login& l) {
    l.GetDlgItem(kLoginPasswordEdit)->SetFocus();
    dvr::inject::TypeText(password);
  });
  // The click has to stay the last step pushed: a test that logs in another way replaces
  // steps.back().
  d.steps.push_back([](Login& l) {
    const CPoint at = l.Screen(kLogInCentre.x, kLogInCentre.y);
    dvr::inject::Click(at.x, at.y);
  });
}

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dvr::script::Reset();
    // A failed load ends the test here, before any body runs with missing skin texts and
    // positions.
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\LoginMSkin.ini", nullptr, 1), 1) << vizedod::LastLoadError();
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    // GetDlgItem can hand out temporary CWnd objects for window handles. MFC drops them in idle
    // time; here they are dropped by hand so that none reaches the next test.
    CWnd::DeleteTempMap();
  }

  // One login; the message boxes it shows are answered with OK.
  Outcome Run(const std::string& id, const std::string& password) {
    dvr::script::Reset();
    // Two answers cover the longest case in these tests, a failed registration, which shows two
    // boxes in a row.
    for (int i = 0; i < 2; ++i) dvr::script::AnswerMessageBox(IDOK);
    Login dialog;
    TypeAndLogIn(dialog, id, password);
    // A braced list is evaluated from left to right, so DoModal has finished before the user
    // record is read.
    Outcome out{dialog.DoModal(), {}, dialog.GetUserRecord().GetString()};
    // The texts must be copied out before the Reset below clears the script.
    for (const auto& q : dvr::script::Asked()) out.told.push_back(q.text);
    dvr::script::Reset();
    return out;
  }
};

TEST_F(LoginTest, FirstLoginOnAnEmptyStoreCreatesExactlyTheTwoAccounts) {
  // With no accounts stored, the typed ID and password become the administrator under "0", and a
  // second, restricted account is added under "1".
  const Outcome out = Run("admin", "Secret1");
  EXPECT_EQ(out.result, IDOK);
  EXPECT_TRUE(out.told.empty());
  EXPECT_EQ(Stored("TotalUser"), "2");
  EXPECT_EQ(Stored("DefaultUser"), "1");
  EXPECT_EQ(Stored("0"), Record("admin", "Secret1", "11111110FFFFFFFF"));
  EXPECT_EQ(Stored("1"), Record("vexar", "vexar", "00000002FFFFFFFF"));
  // The count alone would not show a stray third record, so the next free name is checked as well.
  EXPECT_EQ(Stored("2"), "<none>");
  EXPECT_EQ(out.record, Stored("0"));

  // The new administrator logs in again, this time with Enter.
  Login again;
  TypeAndLogIn(again, "admin", "Secret1");
  // Enter takes the place of the click; the focus is still in the password field from the step
  // before.
  again.steps.back() = [](Login&) { dvr::inject::PressKey(VK_RETURN); };
  EXPECT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.GetUserRecord(), CString(Stored("0").c_str()));
  EXPECT_EQ(Stored("TotalUser"), "2");
}

TEST_F(LoginTest, TypingErrorsAreToldAndTheDialogStaysOpen) {
  struct Row {
    const char* id;
    const char* password;
    int text;  // 0: accepted
  };
  // The limit is ten characters for both fields, so the eleven of "abcdefghijk" are one too many.
  // The last two rows fail because a comma would end up in the record, typed directly or produced
  // by the scrambling.
  const Row rows[] = {
      {"", "pw", kTextEnterId},
      {"admin", "", kTextEnterPassword},
      {"abcdefghijk", "pw", kTextIdTooLong},
      {"admin", "abcdefghijk", kTextPasswordTooLong},
      {"ad,min", "pw", kTextNotStorable},
      {"admin", "(pw", kTextNotStorable},  // "(" scrambles to a comma
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.id) + " / " + row.password);
    const Outcome out = Run(row.id, row.password);
    // A refused entry does not end the dialog, so the steps run out while it is still open.
    EXPECT_EQ(out.result, kStayedOpen);
    EXPECT_EQ(out.told, std::vector<std::string>{SkinText(row.text)});
  }
  // This has to be checked before the login below, which is accepted and does write the store.
  EXPECT_EQ(Stored("TotalUser"), "<none>") << "nothing was written";

  // Exactly ten characters in each field is the longest input that passes.
  const Outcome ten = Run("abcdefghij", "0123456789");
  EXPECT_EQ(ten.result, IDOK);
  EXPECT_TRUE(ten.told.empty());
}

TEST_F(LoginTest, PasswordsMatchWithoutRegardToCaseIdsWithIt) {
  // The first run creates the account as "Admin"; the second finds it again although each letter
  // of the password has the other case.
  ASSERT_EQ(Run("Admin", "PassWord").result, IDOK);
  EXPECT_EQ(Run("Admin", "pASSword").result, IDOK);

  const Outcome otherCase = Run("admin", "PassWord");
  // Unlike a typing error, an unknown ID or a wrong password ends the dialog, with IDCANCEL after
  // one message.
  EXPECT_EQ(otherCase.result, IDCANCEL);
  EXPECT_EQ(otherCase.told, std::vector<std::string>{SkinText(kTextNoSuchUser)});

  const Outcome wrong = Run("Admin", "Password2");
  EXPECT_EQ(wrong.result, IDCANCEL);
  EXPECT_EQ(wrong.told, std::vector<std::string>{SkinText(kTextWrongPassword)});
  EXPECT_TRUE(wrong.record.empty());

  // This account was never typed in: the first login above created it. Its password is matched
  // without regard to case too, and the record returned is the second one.
  const Outcome restricted = Run("vexar", "VEXAR");
  EXPECT_EQ(restricted.result, IDOK);
  EXPECT_EQ(restricted.record, Stored("1"));
}

TEST_F(LoginTest, ARegistryThatCannotBeWrittenFailsToRegister) {
  // A directory now stands where the registry's file belongs, so nothing can be written there.
  std::filesystem::create_directory(dvr::SystemRoot() / "registry.db");
  const Outcome out = Run("admin", "pw");
  EXPECT_EQ(out.result, IDCANCEL);
  // Two messages in this order: creating the accounts fails, then the lookup finds no user. The
  // parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(out.told, (std::vector<std::string>{kRegisterFailedText, SkinText(kTextNoSuchUser)}));
}

TEST_F(LoginTest, OnScreenKeyboardKeysGoToTheLastFocusedField) {
  // Creates the account that the last step below logs in with.
  ASSERT_EQ(Run("admin", "pw").result, IDOK);
  Login dialog;
  CString typed, cleared, password;
  dialog.steps = {
      [](Login& d) { d.GetDlgItem(kLoginPasswordEdit)->SetFocus(); },
      [](Login& d) {
        // 0x41 and 0x42 are the character codes of "A" and "B". The checks at the end ignore case,
        // so they do not depend on which case the field receives.
        d.SendMessage(kKeypadMessage, 0x41);
        d.SendMessage(kKeypadMessage, 0x42);
      },
      [&](Login& d) {
        d.GetDlgItemText(kLoginPasswordEdit, typed);
        // Code 0 empties the field that has the keys, so the text typed so far is read before it
        // is sent.
        d.SendMessage(kKeypadMessage, 0);
        d.GetDlgItemText(kLoginPasswordEdit, cleared);
        d.GetDlgItem(kLoginIdEdit)->SetFocus();
      },
      [](Login& d) {
        // The keys now go to the ID field.
        for (char c : std::string("ADMIN")) d.SendMessage(kKeypadMessage, static_cast<WPARAM>(c));
      },
      [&](Login& d) {
        d.SetDlgItemText(kLoginPasswordEdit, "pw");
        // 13 is the Enter key: it logs in with the fields as they stand.
        d.SendMessage(kKeypadMessage, 13);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_STRCASEEQ(typed, "ab");
  EXPECT_STREQ(cleared, "");
  EXPECT_STRCASEEQ(dialog.GetUserId(), "admin");
}

TEST_F(LoginTest, CancelEndsTheDialogAndAPressBesideTheElementsDragsIt) {
  Login dialog;
  CRect before, after;
  CPoint from;
  // The press asks for the move on a message of its own, which then runs
  // while the button is down: press first, move and release after.
  dialog.steps = {
      [&](Login& d) {
        d.GetWindowRect(&before);
        // The window is 400 x 250, so its corner is at (1024 - 400) / 2 = 312 and (768 - 250) / 2
        // = 259.
        EXPECT_EQ(before, CRect(312, 259, 712, 509)) << "centred in 1024 x 768";
        // Kept in screen coordinates: the window moves during the drag, and a point worked out
        // from it later would move along.
        from = d.Screen(200, 20);
        dvr::inject::ButtonDown(from.x, from.y);
      },
      [&](Login&) {
        dvr::inject::MoveTo(from.x + 15, from.y + 10);
        dvr::inject::MoveTo(from.x + 30, from.y + 20);
        dvr::inject::ButtonUp(from.x + 30, from.y + 20);
      },
      [&](Login& d) {
        d.GetWindowRect(&after);
        // Worked out only now, from the window's new place; the position before the drag would
        // miss the element.
        const CPoint at = d.Screen(kCancelCentre.x, kCancelCentre.y);
        dvr::inject::Click(at.x, at.y);
      },
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(30, 20));
}

TEST_F(LoginTest, TheTimerAppliesTheWindowThreeTimes) {
  // Time passes only through Advance, so the tick counts do not depend on the speed of the
  // machine.
  dvr::testing::VirtualClock clock;
  Login dialog;
  std::vector<int> ticks;
  for (int i = 0; i < 5; ++i) {
    dialog.steps.push_back([&](Login& d) {
      dvr::clock::Advance(500);
      dvr::testing::PumpPending();  // the timer comes when nothing else waits
      ticks.push_back(d.GetTimerTicks());
    });
  }
  dialog.steps.push_back([&](Login& d) { ticks.push_back(d.GetTimerTicks()); });
  EXPECT_EQ(dialog.DoModal(), kStayedOpen);
  // Five advances of 500 ms give 1, 2, 3 and then no more; the sixth reading comes without an
  // advance and repeats the 3.
  EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 3, 3, 3}));
}

TEST_F(LoginTest, TheLoginWindowAsShown) {
  Login dialog;
  EXPECT_EQ(dvr::testing::LooksLike(dialog, std::string(CORVANE_TESTDATA) + "/login_window.png",
                                    [](Login& d) {
                                      d.SetDlgItemText(kLoginIdEdit, "admin");
                                      d.SetFocus();  // no caret in the picture: it blinks
                                      // RDW_UPDATENOW paints the window and its children before
                                      // the call returns, so the picture compared already holds
                                      // the new text.
                                      d.RedrawWindow(nullptr, nullptr,
                                                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                                    }),
            "");
}

TEST(FallbackTexts, TheAdministratorMessageExistsBeforeAnySkin) {
  vizedod::UnloadSkin();
  EXPECT_STREQ(NotAdministratorText(), "Only an administrator of this computer can run the setup.");
  std::filesystem::create_directories(dvr::SystemRoot() / "drives" / "c");
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before the skin engine reads it.
  std::ofstream(dvr::SystemRoot() / "drives" / "c" / "own.ini")
      << "[Skin]\nName=own\nLauncher=1\nStartSection=0\n[Set1.11301]\nRect=0,0,10,10\n"
         "[Strings]\n828=Administrators only.\n";
  ASSERT_EQ(Vizedod_1("C:\\own.ini", nullptr, 1), 1) << vizedod::LastLoadError();
  EXPECT_STREQ(NotAdministratorText(), "Administrators only.");
  // This test has no fixture to clean up after it, so it unloads its own skin.
  vizedod::UnloadSkin();
}

}  // namespace
}  // namespace corvane::core::testing
