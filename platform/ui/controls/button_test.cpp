// Buttons: clicks, check boxes, radio groups, owner draw.
#include "platform/ui/controls/controls_test_support.h"

namespace {

using dvr::testing::ClickAt;
using dvr::testing::ControlParent;

// Drives live button controls with injected mouse and keyboard input or direct BM_ messages, then
// compares their check and push state with the notifications and draw requests their ControlParent
// has recorded. Each test builds its own parent and buttons, so counts start afresh. Injected
// input must be pumped before its effect can be checked. The subclass test also shares two globals
// with its window procedure, which a plain callback can't receive in another way.
int Check(HWND button) { return static_cast<int>(SendMessage(button, BM_GETCHECK, 0, 0)); }

TEST(Button, AClickOnlyCountsWhenReleasedOverTheButton) {
  ControlParent parent;
  HWND push = parent.Add(WC_BUTTON, "Go", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
  HWND box = parent.Add(WC_BUTTON, "Box", BS_AUTOCHECKBOX, 10, 40, 80, 20, 2);
  ClickAt(push, 40, 12);
  EXPECT_EQ(parent.Count(1, BN_CLICKED), 1);
  EXPECT_EQ(GetFocus(), push);

  // Pressed, dragged off, released elsewhere: neither a click nor a check.
  POINT down = dvr::testing::OnScreen(box, 8, 8), away = dvr::testing::OnScreen(box, 8, 80);
  // Sent as separate steps instead of through ClickAt, because the pushed state has to be checked
  // while the button is still held.
  dvr::inject::ButtonDown(down.x, down.y);
  dvr::testing::PumpInput();
  EXPECT_TRUE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
  // 80 is below the 20 pixel high box, so the highlight must go even though the mouse button is
  // still down.
  dvr::inject::MoveTo(away.x, away.y);
  dvr::testing::PumpInput();
  EXPECT_FALSE(SendMessage(box, BM_GETSTATE, 0, 0) & BST_PUSHED);
  dvr::inject::ButtonUp(away.x, away.y);
  dvr::testing::PumpInput();
  EXPECT_EQ(Check(box), BST_UNCHECKED);
  EXPECT_EQ(parent.Count(2, BN_CLICKED), 0);

  ClickAt(box, 8, 8);
  EXPECT_EQ(Check(box), BST_CHECKED);
  // Space goes to the window with the focus, which the click just before gave to the box.
  dvr::testing::Press(VK_SPACE);
  EXPECT_EQ(Check(box), BST_UNCHECKED);
  // One click from the mouse and one from the space key; the press that was dragged off adds none.
  EXPECT_EQ(parent.Count(2, BN_CLICKED), 2);
}

TEST(Button, KindsAnswerTheirChecks) {
  ControlParent parent;
  struct Case {
    DWORD style;
    // The check state expected after each of three BM_CLICK messages in turn.
    std::vector<int> afterClicks;
  } cases[] = {
      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_AUTO3STATE, {1, 2, 0}},
      {BS_CHECKBOX, {0, 0, 0}},  // the program checks it, not the click
      {BS_PUSHBUTTON, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    HWND b = parent.Add(WC_BUTTON, "b", c.style, 10, 10, 80, 20, 7);
    for (int expected : c.afterClicks) {
      SendMessage(b, BM_CLICK, 0, 0);
      EXPECT_EQ(Check(b), expected) << c.style;
    }
    SendMessage(b, BM_SETCHECK, BST_INDETERMINATE, 0);
    // Only the three-state kind keeps the indeterminate value; a two-state box takes it as
    // checked, and a push button has no check to set.
    int indeterminate = c.style == BS_AUTO3STATE ? BST_INDETERMINATE : c.style == BS_PUSHBUTTON ? 0 : BST_CHECKED;
    EXPECT_EQ(Check(b), indeterminate) << c.style;
    DestroyWindow(b);
  }
  // Four kinds with three clicks each make 12, as every button reuses id 7 on the same parent;
  // BM_SETCHECK must add none.
  EXPECT_EQ(parent.Count(7, BN_CLICKED), 12);
}

TEST(Button, AutoRadioButtonsExcludeEachOtherWithinTheirGroup) {
  ControlParent parent;
  // WS_GROUP on A and D starts a group at each, giving A, B, C and D, E.
  HWND a = parent.Add(WC_BUTTON, "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
  HWND b = parent.Add(WC_BUTTON, "B", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2);
  HWND c = parent.Add(WC_BUTTON, "C", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 3);
  HWND d = parent.Add(WC_BUTTON, "D", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 4);
  HWND e = parent.Add(WC_BUTTON, "E", BS_AUTORADIOBUTTON, 10, 90, 80, 20, 5);
  ClickAt(a, 5, 10);
  ClickAt(d, 5, 10);
  EXPECT_EQ(Check(a), 1);
  EXPECT_EQ(Check(d), 1);
  ClickAt(c, 5, 10);
  // C clears A in its own group, while D in the next group stays checked.
  EXPECT_EQ(std::vector<int>({Check(a), Check(b), Check(c), Check(d), Check(e)}), std::vector<int>({0, 0, 1, 1, 0}));
  ClickAt(e, 5, 10);
  EXPECT_EQ(std::vector<int>({Check(a), Check(b), Check(c), Check(d), Check(e)}), std::vector<int>({0, 0, 1, 0, 1}));
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON, DLGC_RADIOBUTTON);
  // A double click on a radio button tells the parent.
  POINT p = dvr::testing::OnScreen(b, 5, 10);
  dvr::inject::DoubleClick(p.x, p.y);
  dvr::testing::PumpInput();
  EXPECT_EQ(parent.Count(2, BN_DOUBLECLICKED), 1);
}

TEST(Button, OwnerDrawnButtonsAskTheParentWithTheirState) {
  ControlParent parent;
  HWND b = parent.Add(WC_BUTTON, "skin", BS_OWNERDRAW, 10, 10, 60, 30, 9);
  dvr::testing::Canvas canvas(60, 30);
  dvr::testing::PaintInto(b, canvas);
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  dvr::testing::PaintInto(b, canvas);
  EnableWindow(b, FALSE);
  dvr::testing::PaintInto(b, canvas);
  // An assertion, since the lines below index three records. The exact count also means that
  // neither BM_SETSTATE nor EnableWindow may add a draw request of its own.
  ASSERT_EQ(parent.drawn.size(), 3u);
  EXPECT_EQ(parent.drawn[0].CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(parent.drawn[0].CtlID, 9u);
  EXPECT_EQ(parent.drawn[0].hwndItem, b);
  EXPECT_EQ(parent.drawn[0].rcItem.right, 60);
  EXPECT_EQ(parent.drawn[0].itemState & ODS_SELECTED, 0u);
  EXPECT_EQ(parent.drawn[1].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(parent.drawn[2].itemState & ODS_DISABLED, ODS_DISABLED);
}

WNDPROC g_previous = nullptr;
int g_checksSeen = 0;

// Passes every message on, including the counted one; without that the box would neither check nor
// paint.
LRESULT CALLBACK CountingSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BM_SETCHECK) ++g_checksSeen;
  return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}

TEST(Button, ASubclassSeesTheMessagesAndKeepsTheBehaviour) {
  ControlParent parent;
  HWND box = parent.Add(WC_BUTTON, "Box", BS_AUTOCHECKBOX, 10, 10, 80, 20, 3);
  // Cleared before the subclass is installed, so that only messages from this test count.
  g_checksSeen = 0;
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass)));
  ClickAt(box, 5, 10);
  EXPECT_EQ(g_checksSeen, 1);  // the click checks through the window's procedure
  EXPECT_EQ(Check(box), BST_CHECKED);
  EXPECT_EQ(parent.Count(3, BN_CLICKED), 1);
}

}  // namespace
