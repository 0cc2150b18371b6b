// A dialog built from a template of the resource table, shown headless,
// against its expected picture: frame, caption, dialog-unit layout and the
// dialog font.
//
// The expected picture is testdata/dialog_template.png. After a wanted
// change of drawing, run the test once with DVR_UPDATE_GOLDEN=1 to write it
// anew, look at it, and commit it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/golden_picture.h"
#include "platform/display/display.h"
#include "platform/display/input_injection.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/dialog_manager.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/dialog/question_dialogs.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

namespace fs = std::filesystem;

namespace {

using dvr::testing::PumpDialog;

dvr::DialogTemplate LoginLikeTemplate() {
  dvr::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.title = "Log in";
  t.x = 10;
  t.y = 10;
  t.cx = 160;
  t.cy = 64;
  const DWORD v = WS_VISIBLE | WS_TABSTOP;
  t.items = {
      {"STATIC", 100, "User ID", WS_VISIBLE | SS_LEFT, 0, 8, 10, 40, 10},
      {"EDIT", 1010, "admin", v | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 0, 50, 8, 102, 14},
      {"STATIC", 101, "Password", WS_VISIBLE | SS_LEFT, 0, 8, 28, 40, 10},
      {"EDIT", 1011, "secret", v | WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 0, 50, 26, 102, 14},
      {"BUTTON", IDOK, "OK", v | WS_GROUP | BS_DEFPUSHBUTTON, 0, 58, 44, 44, 14},
      {"BUTTON", IDCANCEL, "Cancel", v | BS_PUSHBUTTON, 0, 108, 44, 44, 14},
  };
  return t;
}

TEST(DialogPicture, TemplateDialogMatchesItsExpectedPicture) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kHeadless) GTEST_SKIP() << "pictures are compared headless";
  dvr::ResourceTable table;
  table.dialogs = {{147, LoginLikeTemplate()}};
  dvr::RegisterResources(table);
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(147), HWND(), nullptr, 0);
  dvr::ClearResources();
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  dvr::testing::PumpPending();

  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(dialog, std::string(DVR_UI_TESTDATA) + "/dialog_template.png"), "");
  DestroyWindow(dialog);
}

// Keys typed at the display reach the dialog manager like a person's:
// Tab, Shift+Tab, and a click that moves the focus before Enter.
std::vector<int> g_commands;

INT_PTR RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) g_commands.push_back(LOWORD(wParam));
  return message == WM_INITDIALOG;
}

// A modeless dialog in front, its commands recorded.
HWND ShowRecorded(const dvr::DialogTemplate& t) {
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), &RecordingProc, 0);
  if (!dialog) return dialog;
  ShowWindow(dialog, SW_SHOW);
  SetForegroundWindow(dialog);
  return dialog;
}

TEST(DialogPicture, InjectedKeysMoveThroughTheDialog) {
  g_commands.clear();
  auto t = LoginLikeTemplate();
  HWND dialog = ShowRecorded(t);
  ASSERT_TRUE(dialog);
  auto pump = [&] { PumpDialog(dialog); };
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1010));
  dvr::inject::PressKey(VK_TAB);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1011));
  dvr::inject::KeyDown(VK_SHIFT);
  dvr::inject::PressKey(VK_TAB);
  dvr::inject::KeyUp(VK_SHIFT);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1010));
  dvr::inject::KeyDown(VK_SHIFT);
  dvr::inject::PressKey(VK_TAB);  // wraps backwards to the last stop
  dvr::inject::KeyUp(VK_SHIFT);
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  dvr::inject::PressKey(VK_TAB);  // Tab selects the whole text of an edit
  pump();                         // keys go where the focus is when they are typed
  dvr::inject::TypeText("operator");
  pump();
  char text[32];
  GetDlgItemText(dialog, 1010, text, sizeof text);
  EXPECT_STREQ(text, "operator");
  dvr::inject::PressKey(VK_RETURN);  // to the default button
  pump();
  dvr::inject::PressKey(VK_ESCAPE);
  pump();
  EXPECT_EQ(g_commands, (std::vector<int>{IDOK, IDCANCEL}));
  DestroyWindow(dialog);
}

TEST(DialogPicture, MnemonicsReachTheirControls) {
  g_commands.clear();
  dvr::DialogTemplate t = LoginLikeTemplate();
  const DWORD v = WS_VISIBLE | WS_TABSTOP;
  t.items = {
      {"STATIC", 100, "&User ID", WS_VISIBLE | SS_LEFT, 0, 8, 10, 40, 10},
      {"EDIT", 1010, "", v | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 0, 50, 8, 102, 14},
      {"BUTTON", 1020, "&Motion", v | BS_AUTOCHECKBOX, 0, 8, 26, 60, 12},
      {"STATIC", 101, "&Quiet", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 80, 26, 40, 10},
      {"BUTTON", 1030, "&Save && close", v | BS_PUSHBUTTON, 0, 58, 44, 44, 14},
      {"BUTTON", IDCANCEL, "Cancel", v | BS_PUSHBUTTON, 0, 108, 44, 44, 14},
  };
  HWND dialog = ShowRecorded(t);
  ASSERT_TRUE(dialog);
  auto pump = [&] { PumpDialog(dialog); };
  auto alt = [&](BYTE key) {
    dvr::inject::KeyDown(VK_MENU);
    dvr::inject::PressKey(key);
    dvr::inject::KeyUp(VK_MENU);
    pump();
  };
  pump();
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  alt('U');  // a label hands the focus to the field after it
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1010));
  dvr::inject::TypeText("sm");  // the field takes letters as text
  pump();
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1020), BST_UNCHECKED);
  alt('M');
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1020));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1020), BST_CHECKED);
  alt('Q');  // "&Quiet" shows its ampersand: no letter
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1020));
  dvr::inject::TypeText("s");  // a check box takes no characters: the letter clicks Save
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1020)) << "a push button's letter leaves the focus";
  EXPECT_EQ(g_commands, (std::vector<int>{1020, 1030})) << "the check box was clicked, then Save";
  char text[16];
  GetDlgItemText(dialog, 1010, text, sizeof text);
  EXPECT_STREQ(text, "sm");
  DestroyWindow(dialog);
}

}  // namespace

namespace {

// The operator's keys, typed once the question is on screen.
std::vector<std::string> g_keys;

void TypeWhenShown(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(HWND(), id);
  for (const std::string& k : g_keys) {
    if (k == "\n") {
      dvr::inject::PressKey(VK_RETURN);
    } else if (k == "\x1b") {
      dvr::inject::PressKey(VK_ESCAPE);
    } else {
      dvr::inject::TypeText(k);
    }
  }
}

int AskWithKeys(std::vector<std::string> keys, const std::function<int()>& ask) {
  g_keys = std::move(keys);
  SetTimer(HWND(), 0, 20, &TypeWhenShown);
  return ask();
}

TEST(QuestionDialogs, OnScreenQuestionsTakeTheOperatorsKeys) {
  const std::vector<std::pair<int, std::string>> yesNoCancel = {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
  EXPECT_EQ(AskWithKeys({"\n"}, [&] { return dvr::ui::AskButtons(HWND(), "Q", "Save?", yesNoCancel, IDNO, IDCANCEL); }),
            IDNO);
  EXPECT_EQ(AskWithKeys({"\x1b"}, [&] { return dvr::ui::AskButtons(HWND(), "Q", "Save?", yesNoCancel, IDYES, IDCANCEL); }),
            IDCANCEL);
  std::string path = "C:\\old.avi";
  EXPECT_EQ(AskWithKeys({"D:\\new.avi", "\n"}, [&] { return dvr::ui::AskText(HWND(), "Save As", "File name:", &path) ? 1 : 0; }),
            1);
  EXPECT_EQ(path, "D:\\new.avi");  // the initial text was selected, so typing replaced it
  EXPECT_EQ(AskWithKeys({"x", "\x1b"}, [&] { return dvr::ui::AskText(HWND(), "Save As", "File name:", &path) ? 1 : 0; }),
            0);
  EXPECT_EQ(path, "D:\\new.avi");
}

}  // namespace
