// Dialogs: building from templates, the dialog manager's keys, modal runs
// inside modal runs, and the helpers reaching controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/dialog_manager.h"
#include "platform/ui/ui.h"
#include "platform/ui/dialog/probe_control_test_support.h"
#include "platform/ui/ui_test_support.h"

namespace {

using dvr::testing::kDefPush;
using dvr::testing::kPush;
using dvr::testing::kRadio;
using dvr::testing::kTextField;
using dvr::testing::ProbeClass;

// WS_VISIBLE is added to each probe, so a hidden control has to be written out as a DialogItem.
// Probes may overlap at the same y: the Tab order follows the item list, not the position.
dvr::DialogItem Probe(int id, DWORD style, short y = 0) {
  return dvr::DialogItem{ProbeClass(), id, "", WS_VISIBLE | style, 0, 10, y, 40, 12};
}

dvr::DialogTemplate Template(std::vector<dvr::DialogItem> items) {
  dvr::DialogTemplate t;
  // There is no WS_VISIBLE here, so tests of modeless dialogs call ShowWindow where they need one
  // on screen, while a modal run shows its dialog itself.
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.title = "Test";
  t.cx = 200;
  t.cy = 120;
  t.items = std::move(items);
  return t;
}

// What the dialog procedure saw.
struct Log {
  // The low word of wParam for each WM_COMMAND, in order of arrival. The dialog keeps a bare
  // pointer to the Log, so the Log must outlive it.
  std::vector<int> commands;
};

INT_PTR LoggingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored at initialisation because the WM_COMMAND branch dereferences the pointer unchecked.
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    reinterpret_cast<Log*>(GetWindowLongPtr(dialog, DWLP_USER))->commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// Delivers a key to the focus as the keyboard would, and lets the dialog
// manager see it.
void PressKey(HWND dialog, WPARAM vk) {
  // Posted, not sent: a sent key would go straight to the control's procedure and bypass the
  // message loop. The lParam of 1 is a repeat count of one.
  PostMessage(GetFocus() ? GetFocus() : dialog, WM_KEYDOWN, vk, 1);
  dvr::testing::PumpDialog(dialog);
}

TEST(Dialogs, TabFollowsTemplateOrderSkippingWhatCannotTakeTheFocus) {
  // Each item after the first tests one reason to stop or be skipped. Item 14 is written out
  // because it must lack WS_VISIBLE.
  auto t = Template({Probe(10, WS_TABSTOP | WS_GROUP | kTextField), Probe(11, 0), Probe(12, WS_TABSTOP | WS_DISABLED),
                     Probe(13, WS_TABSTOP | kPush), dvr::DialogItem{ProbeClass(), 14, "", WS_TABSTOP, 0, 0, 0, 5, 5}});
  Log log;
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), &LoggingProc, reinterpret_cast<LPARAM>(&log));
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));  // WM_INITDIALOG said TRUE
  PressKey(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 13));  // 11 no stop, 12 disabled
  PressKey(dialog, VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));  // 14 hidden; wraps round

  // A control made at run time comes after the template's.
  HWND late = CreateWindowEx(0, ProbeClass().c_str(), "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 5, 5, dialog,
                             reinterpret_cast<HMENU>(20), nullptr, nullptr);
  // The order is now 10, 11, 12, 13, 14, 20. Forwards from 13 the hidden 14 is passed over;
  // backwards from 10, or from no control, index 0 - 1 wraps to 5, which is the new control.
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 13), FALSE), late);
  EXPECT_EQ(GetNextDlgTabItem(dialog, HWND(), TRUE), late);
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 10), TRUE), late);
  EXPECT_TRUE(log.commands.empty());
  DestroyWindow(dialog);
}

TEST(Dialogs, EnterAndEscapeReachTheRightButtons) {
  // None of the buttons starts as the default, so the first Enter has to fall back to IDOK.
  auto t = Template({Probe(10, WS_TABSTOP | kTextField), Probe(IDOK, WS_TABSTOP | kPush),
                     Probe(IDCANCEL, WS_TABSTOP | kPush), Probe(30, WS_TABSTOP | kPush)});
  Log log;
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), &LoggingProc, reinterpret_cast<LPARAM>(&log));
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  PressKey(dialog, VK_RETURN);  // no default button: IDOK
  PressKey(dialog, VK_ESCAPE);
  SendMessage(dialog, DM_SETDEFID, 30, 0);
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(30, DC_HASDEFID));
  PressKey(dialog, VK_RETURN);  // the default button now
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  PressKey(dialog, VK_RETURN);  // a focused push button is the one pressed
  EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
  // PressKey posts to the focus, so the focus leaves the disabled Cancel before Escape is typed.
  SetFocus(GetDlgItem(dialog, 10));
  PressKey(dialog, VK_ESCAPE);  // a disabled Cancel takes no Escape
  // The last IDCANCEL comes from Enter on the focused Cancel button; the final Escape adds
  // nothing.
  EXPECT_EQ(log.commands, (std::vector<int>{IDOK, IDCANCEL, 30, IDCANCEL}));
  DestroyWindow(dialog);
}

TEST(Dialogs, ArrowsMoveInsideTheGroupAndClickRadioButtons) {
  // WS_GROUP on 10 and on 20 bounds the group to 10, 11 and 12. Down from 12 gives index (2 + 1) %
  // 3 = 0, which is 10; Up from 10 gives index 2, which is 12.
  auto t = Template({Probe(10, WS_TABSTOP | WS_GROUP | kRadio), Probe(11, kRadio), Probe(12, kRadio),
                     Probe(20, WS_TABSTOP | WS_GROUP | kPush)});
  Log log;
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), &LoggingProc, reinterpret_cast<LPARAM>(&log));
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  PressKey(dialog, VK_DOWN);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11));
  PressKey(dialog, VK_RIGHT);
  PressKey(dialog, VK_DOWN);  // wraps inside the group, never to 20
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));
  PressKey(dialog, VK_UP);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 12));
  // Each arrow press clicks the radio button it lands on, so four presses leave four commands.
  EXPECT_EQ(log.commands, (std::vector<int>{11, 12, 10, 12}));

  CheckRadioButton(dialog, 10, 12, 11);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 10), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
  CheckDlgButton(dialog, 12, BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_CHECKED);
  DestroyWindow(dialog);
}

// --- modal runs ---

struct Nesting {
  HWND owner;
  HWND outer;
  // The three flags start out true, so a dialog procedure that never ran fails the test's
  // EXPECT_FALSE checks.
  bool ownerEnabledInOuter = true;
  bool ownerEnabledInInner = true;
  bool outerEnabledInInner = true;
  INT_PTR innerResult = 0;
};
// The modal procedures get 0 as their init parameter and reach the test's local Nesting through
// this pointer. It must be set before the run starts.
Nesting* g_nesting = nullptr;

INT_PTR InnerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Both windows must already be disabled at this point, since DialogBoxIndirectParam disables
    // the owner before it creates the dialog.
    g_nesting->ownerEnabledInInner = IsWindowEnabled(g_nesting->owner);
    g_nesting->outerEnabledInInner = IsWindowEnabled(g_nesting->outer);
    // Waits in the queue until the inner run's loop fetches it. With no default button Enter means
    // IDOK, so the inner result is 7.
    PostMessage(GetDlgItem(dialog, 10), WM_KEYDOWN, VK_RETURN, 1);  // the operator presses Enter
    return TRUE;
  }
  if (message == WM_COMMAND) {
    EndDialog(dialog, LOWORD(wParam) == IDOK ? 7 : 8);
    return TRUE;
  }
  return FALSE;
}

INT_PTR OuterProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    g_nesting->outer = dialog;
    g_nesting->ownerEnabledInOuter = IsWindowEnabled(g_nesting->owner);
    // Posted so that the inner run starts from the outer run's message loop and not from within
    // its initialisation.
    PostMessage(dialog, WM_APP, 0, 0);
    return TRUE;
  }
  if (message == WM_APP) {
    auto t = Template({Probe(10, WS_TABSTOP | kTextField)});
    // Blocks inside this handler until the inner dialog ends; meanwhile the inner loop dispatches
    // the thread's messages.
    g_nesting->innerResult = DialogBoxIndirectParam(nullptr, &t, dialog, &InnerProc, 0);
    // Only after the inner run has returned is the focus back in the outer dialog, so GetFocus()
    // must not be read earlier.
    PostMessage(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);  // then Escape in the outer one
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    // Adding 100 lets one number prove both results: 100 + 7 = 107.
    EndDialog(dialog, 100 + g_nesting->innerResult);
    return TRUE;
  }
  return FALSE;
}

TEST(Dialogs, ModalInsideModalDisablesEachOwnerUntilItEnds) {
  Nesting nesting;
  g_nesting = &nesting;
  nesting.owner = CreateWindowEx(0, ProbeClass().c_str(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                 HWND(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(nesting.owner);
  auto t = Template({Probe(10, WS_TABSTOP | kTextField)});
  const INT_PTR result = DialogBoxIndirectParam(nullptr, &t, nesting.owner, &OuterProc, 0);
  EXPECT_EQ(result, 107);
  EXPECT_FALSE(nesting.ownerEnabledInOuter);
  EXPECT_FALSE(nesting.ownerEnabledInInner);
  EXPECT_FALSE(nesting.outerEnabledInInner);
  EXPECT_TRUE(IsWindowEnabled(nesting.owner));
  // EndDialog only hides the dialog; the run destroys it before returning.
  EXPECT_FALSE(IsWindow(nesting.outer));
  EXPECT_EQ(GetActiveWindow(), nesting.owner);
  DestroyWindow(nesting.owner);
  g_nesting = nullptr;
}

TEST(Dialogs, QuitEndsTheModalRunAndReachesTheOuterLoop) {
  auto t = Template({});
  // Queued before the run, so its first GetMessage returns 0. The run posts the quit again with
  // the same code and answers -1, as nobody called EndDialog.
  PostQuitMessage(3);
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, HWND(), nullptr, 0), -1);
  MSG msg;
  // PM_REMOVE also takes the quit off the queue, where it would end the next test's message loop.
  ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(Dialogs, MissingTemplateOrControlClassFails) {
  EXPECT_FALSE(CreateDialogParam(nullptr, MAKEINTRESOURCE(999), HWND(), nullptr, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(999), HWND(), nullptr, 0), -1);
  // An unknown class fails the whole dialog unless DS_NOFAILCREATE is set, which the second
  // attempt shows.
  auto t = Template({dvr::DialogItem{"NoSuchClass", 5, "", WS_VISIBLE, 0, 0, 0, 5, 5}});
  EXPECT_FALSE(CreateDialogIndirectParam(nullptr, &t, HWND(), nullptr, 0));
  t.style |= DS_NOFAILCREATE;
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), nullptr, 0);
  EXPECT_TRUE(dialog);
  DestroyWindow(dialog);
}

TEST(Dialogs, ItemIntegersReadAsTheOperatorTypedThem) {
  auto t = Template({Probe(10, 0)});
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), nullptr, 0);
  ASSERT_TRUE(dialog);
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL ok;
    UINT value;
  };
  // The large values sit on the limits: 4294967295 is the highest 32-bit unsigned number and
  // 2147483648 is one above the highest signed one. A failed read gives 0 with ok FALSE.
  const Case cases[] = {
      {"42", FALSE, TRUE, 42},         {" -7 ", TRUE, TRUE, static_cast<UINT>(-7)},
      {"-7", FALSE, FALSE, 0},         {"12ab", TRUE, FALSE, 0},
      {"", TRUE, FALSE, 0},            {"4294967295", FALSE, TRUE, 4294967295u},
      {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SetDlgItemText(dialog, 10, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten is caught.
    BOOL ok = 2;
    EXPECT_EQ(GetDlgItemInt(dialog, 10, &ok, c.isSigned), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  SetDlgItemInt(dialog, 10, static_cast<UINT>(-15), TRUE);
  char text[16];
  // The count leaves out the terminating null: "-15" is 3.
  EXPECT_EQ(GetDlgItemText(dialog, 10, text, sizeof text), 3u);
  EXPECT_STREQ(text, "-15");
  BOOL ok = TRUE;
  // Control 99 does not exist; ok starts as TRUE to show that the call clears it.
  EXPECT_EQ(GetDlgItemInt(dialog, 99, &ok, TRUE), 0u);
  EXPECT_FALSE(ok);
  DestroyWindow(dialog);
}

TEST(Dialogs, DialogUnitsFollowTheFont) {
  auto t = Template({Probe(10, 0)});
  // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
  // base height. Hence x 8 is exactly 2 * units.cx and y 16 exactly 2 * units.cy, with no rounding
  // to blur the comparison.
  t.items[0].x = 8;
  t.items[0].y = 16;
  t.items[0].cx = 40;
  t.items[0].cy = 24;
  HWND dialog = CreateDialogIndirectParam(nullptr, &t, HWND(), nullptr, 0);
  ASSERT_TRUE(dialog);
  SIZE units{};
  ASSERT_TRUE(dvr::DialogBaseUnits(dialog, &units));
  EXPECT_GT(units.cx, 3);
  EXPECT_GT(units.cy, 8);
  // The item's rectangle as edges: right is 8 + 40 and bottom is 16 + 24.
  RECT r{8, 16, 48, 40};
  ASSERT_TRUE(MapDialogRect(dialog, &r));
  RECT placed{};
  GetWindowRect(GetDlgItem(dialog, 10), &placed);
  // GetWindowRect answers in screen coordinates, while MapDialogRect's result is relative to the
  // client area.
  MapWindowPoints(HWND(), dialog, reinterpret_cast<LPPOINT>(&placed), 2);
  EXPECT_EQ(placed.left, r.left);
  EXPECT_EQ(placed.top, r.top);
  EXPECT_EQ(placed.right, r.right);
  EXPECT_EQ(placed.bottom, r.bottom);
  EXPECT_EQ(r.left, 2 * units.cx);
  EXPECT_EQ(r.top, 2 * units.cy);
  RECT client{};
  GetClientRect(dialog, &client);
  // The template's size is that of the client area, without frame and caption. The added 2 and 4
  // round to the nearest pixel; with a base width of 7 this gives (1400 + 2) / 4 = 350.
  EXPECT_EQ(client.right, (200 * units.cx + 2) / 4);
  EXPECT_EQ(client.bottom, (120 * units.cy + 4) / 8);
  DestroyWindow(dialog);
}

}  // namespace
