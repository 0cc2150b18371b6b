// The layout check on small windows of standard controls, each case one
// fault (or none) a person would meet.
#include "platform/testing/layout_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/combobox.h"
#include "platform/ui/listview/listview.h"
#include "platform/ui/ui_test_support.h"

namespace dvr::testing {
namespace {

struct Control {
  const char* cls;
  const char* text;
  DWORD style;
  RECT rect;  // x, y, right, bottom in the parent's client area
  int id;
};

struct Case {
  const char* what;
  std::vector<Control> controls;
  std::vector<std::string> findings;  // the start of each line, in order
};

// A 200 x 100 client area.
HWND MakeParent() {
  HWND parent = ::CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, HWND(), nullptr, nullptr,
                                 nullptr);
  RECT client;
  ::GetClientRect(parent, &client);
  ::SetWindowPos(parent, HWND(), 0, 0, 200 + 200 - client.right, 100 + 100 - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER);
  return parent;
}

void Make(HWND parent, const Control& c) {
  const RECT& r = c.rect;
  HWND h = ::CreateWindowEx(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(c.id)),
                            nullptr, nullptr);
  ASSERT_TRUE(h) << c.id;
}

TEST(LayoutCheck, ReportsWhatAPersonWouldStumbleOver) {
  const std::string wide(40, 'W');
  const Case cases[] = {
      {"apart and fitting", {{"Button", "OK", BS_PUSHBUTTON, {10, 10, 80, 34}, 1}, {"Static", "Name", SS_LEFT, {90, 10, 190, 30}, 2}}, {}},
      {"past the right edge", {{"Button", "OK", BS_PUSHBUTTON, {150, 10, 210, 34}, 1}}, {"w 1 outside its parent"}},
      {"two buttons on each other",
       {{"Button", "A", BS_PUSHBUTTON, {10, 10, 80, 34}, 1}, {"Button", "B", BS_PUSHBUTTON, {70, 20, 140, 44}, 2}},
       {"w 1 overlaps 2"}},
      {"a group box beneath what it holds",
       {{"Button", "In", BS_AUTOCHECKBOX, {20, 30, 100, 50}, 2}, {"Button", "Group", BS_GROUPBOX, {10, 10, 190, 90}, 1}},
       {}},
      {"a group box above what it holds",
       {{"Button", "Group", BS_GROUPBOX, {10, 10, 190, 90}, 1}, {"Button", "In", BS_AUTOCHECKBOX, {20, 30, 100, 50}, 2}},
       {"w 1 covers 2"}},
      {"a group box that holds only part of a control",
       {{"Button", "Half", BS_AUTOCHECKBOX, {150, 30, 198, 50}, 2}, {"Button", "Group", BS_GROUPBOX, {10, 10, 170, 90}, 1}},
       {"w 2 overlaps 1"}},
      {"a caption too long for its button", {{"Button", wide.c_str(), BS_PUSHBUTTON, {10, 10, 80, 34}, 1}}, {"w 1 text does not fit"}},
      {"a label too long for its lines", {{"Static", wide.c_str(), SS_LEFT, {10, 10, 60, 24}, 1}}, {"w 1 text does not fit"}},
      {"a check box whose text runs under its box", {{"Button", "Motion test", BS_AUTOCHECKBOX, {10, 10, 50, 30}, 1}}, {"w 1 text does not fit"}},
      {"a blank button", {{"Button", "", BS_PUSHBUTTON, {10, 10, 80, 34}, 1}}, {"w 1 button without text or picture"}},
      {"an owner-drawn button draws its own picture", {{"Button", "", BS_OWNERDRAW, {10, 10, 80, 34}, 1}}, {}},
      // Drop-down lists: their window holds the list, far below the field.
      {"a list with its label before it", {{"Static", "Mode", SS_LEFT, {10, 10, 60, 30}, 1}, {"ComboBox", "", CBS_DROPDOWNLIST, {70, 10, 190, 90}, 2}}, {}},
      {"a list with its label above it", {{"Static", "Mode", SS_LEFT, {70, 4, 150, 20}, 1}, {"ComboBox", "", CBS_DROPDOWNLIST, {70, 24, 190, 90}, 2}}, {}},
      {"a list with a check box before it", {{"Button", "Move", BS_AUTOCHECKBOX, {10, 10, 68, 30}, 1}, {"ComboBox", "", CBS_DROPDOWNLIST, {70, 10, 190, 90}, 2}}, {}},
      {"a second list beside a named one",
       {{"Static", "Mode", SS_LEFT, {2, 10, 50, 30}, 1}, {"ComboBox", "", CBS_DROPDOWNLIST, {54, 10, 110, 90}, 2},
        {"ComboBox", "", CBS_DROPDOWNLIST, {114, 10, 190, 90}, 3}},
       {}},
      {"a list alone", {{"ComboBox", "", CBS_DROPDOWNLIST, {70, 10, 190, 90}, 2}}, {"w 2 list without a label"}},
      {"a list below another's label, on a row of its own",
       {{"Static", "Mode", SS_LEFT, {10, 10, 60, 30}, 1}, {"ComboBox", "", CBS_DROPDOWNLIST, {70, 10, 190, 30}, 2},
        {"ComboBox", "", CBS_DROPDOWNLIST, {70, 40, 190, 90}, 3}},
       {"w 3 list without a label"}},
      {"a list whose text stands after it (a unit, not a name)",
       {{"ComboBox", "", CBS_DROPDOWNLIST, {10, 10, 100, 90}, 1}, {"Static", "seconds", SS_LEFT, {104, 10, 190, 30}, 2}},
       {"w 1 list without a label"}},
  };
  for (const Case& c : cases) {
    HWND parent = MakeParent();
    for (const Control& control : c.controls) Make(parent, control);
    const std::vector<std::string> found = CheckLayout(parent, "w");
    ASSERT_EQ(found.size(), c.findings.size()) << c.what << (found.empty() ? "" : ": " + found[0]);
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].rfind(c.findings[i], 0), 0u) << c.what << ": " << found[i];
    ::DestroyWindow(parent);
  }
}

// A list whose columns add up to more than its width scrolls sideways and
// shows its last heading only in part: the users page's "Limit" was.
TEST(LayoutCheck, AListsColumnsMustFitItsWidth) {
  struct ListCase {
    std::vector<int> columns;
    bool tooWide;
  };
  const ListCase cases[] = {{{60, 60, 60}, false}, {{60, 60, 61}, true}, {{100, 100}, true}, {{}, false}};
  for (const ListCase& c : cases) {
    HWND parent = MakeParent();
    Make(parent, {WC_LISTVIEW, "", LVS_REPORT, {10, 10, 190, 90}, 7});
    HWND list = ::GetDlgItem(parent, 7);
    RECT client;
    ::GetClientRect(list, &client);
    ASSERT_EQ(client.right, 180) << "a list without border or bars";
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      char title[] = "Limit";
      LVCOLUMN column{};
      column.mask = LVCF_WIDTH | LVCF_TEXT;
      column.cx = c.columns[i];
      column.pszText = title;
      ::SendMessage(list, LVM_INSERTCOLUMN, i, reinterpret_cast<LPARAM>(&column));
    }
    const std::vector<std::string> found = CheckLayout(parent, "w");
    const std::string what = std::to_string(c.columns.size()) + " columns";
    if (c.tooWide) {
      ASSERT_EQ(found.size(), 1u) << what;
      EXPECT_EQ(found[0].rfind(std::string("w 7 ") + kColumnsTooWide, 0), 0u) << found[0];
    } else {
      EXPECT_TRUE(found.empty()) << what << ": " << found[0];
    }
    ::DestroyWindow(parent);
  }
}

// A combo box's height at creation is the room its list has when dropped:
// one made as high as its field alone shows one item at a time, which a
// person meets as a list of one with a scroll bar (the mail popup's send
// modes were). Four items, or all when fewer, are enough.
TEST(LayoutCheck, ADroppedListShowsItsItems) {
  struct ListCase {
    int height;  // the combo box's, at creation
    int items;
    const char* finding;  // null: none
  };
  const ListCase cases[] = {
      {22, 5, "shows 1 of 5 items"}, {22, 3, "shows 1 of 3 items"}, {22, 1, nullptr},
      {90, 5, nullptr},              {90, 40, nullptr},             {40, 0, nullptr},
  };
  for (const ListCase& c : cases) {
    const std::string what = std::to_string(c.items) + " items in " + std::to_string(c.height);
    HWND parent = MakeParent();
    Make(parent, {"Static", "Mode", SS_LEFT, {10, 4, 60, 24}, 1});
    Make(parent, {"ComboBox", "", CBS_DROPDOWNLIST, {70, 4, 190, 4 + c.height}, 2});
    HWND combo = ::GetDlgItem(parent, 2);
    for (int i = 0; i < c.items; ++i) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Camera"));
    const std::vector<std::string> found = CheckLayout(parent, "w");
    if (c.finding) {
      ASSERT_EQ(found.size(), 1u) << what;
      EXPECT_EQ(found[0], std::string("w 2 ") + kShortList + ": " + c.finding);
    } else {
      EXPECT_TRUE(found.empty()) << what << ": " << found[0];
    }
    ::DestroyWindow(parent);
  }
}

TEST(LayoutCheck, HiddenControlsAndTheirChildrenAreNotLookedAt) {
  HWND parent = MakeParent();
  Make(parent, {"Button", "A", BS_PUSHBUTTON, {10, 10, 80, 34}, 1});
  Make(parent, {"Button", "B", BS_PUSHBUTTON, {10, 10, 80, 34}, 2});
  ::ShowWindow(::GetDlgItem(parent, 2), SW_HIDE);
  EXPECT_TRUE(CheckLayout(parent, "w").empty());
  ::DestroyWindow(parent);
}

TEST(LayoutCheck, AcceptedFindingsAreLeftOutByPrefixOrForAnyWindow) {
  const std::vector<std::string> findings = {"page 1 overlaps 2: (..)", "page 3 text does not fit: x",
                                             "popup 65535 overlaps 65535: (..)", "popup 4 overlaps 5: (..)"};
  EXPECT_EQ(WithoutAccepted(findings, {"page 1 overlaps", "* 65535 overlaps 65535"}),
            (std::vector<std::string>{"page 3 text does not fit: x", "popup 4 overlaps 5: (..)"}));
}

// A window that, on each of its messages below the last, posts the next.
int g_chainHandled = 0;
constexpr WPARAM kChainLast = 3;
LRESULT CALLBACK Chain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return ::DefWindowProc(hwnd, message, wParam, lParam);
  ++g_chainHandled;
  if (wParam < kChainLast) ::PostMessage(hwnd, WM_APP, wParam + 1, 0);
  return 0;
}

// Before a look the messages waiting are handled, and those they post in
// turn; a WM_QUIT met stays for the loop that waits for it.
TEST(LayoutCheck, WaitingMessagesAreHandledBeforeALook) {
  HWND w = ::CreateWindowEx(0, RegisterTestClass("Chain", Chain).c_str(), "", WS_POPUP, 0, 0, 10, 10, HWND(),
                            nullptr, nullptr, nullptr);
  ::PostMessage(w, WM_APP, 0, 0);
  HandleWaitingMessages();
  EXPECT_EQ(g_chainHandled, 4);
  ::PostMessage(w, WM_APP, kChainLast, 0);
  ::PostQuitMessage(7);
  HandleWaitingMessages();
  EXPECT_EQ(g_chainHandled, 5);
  MSG msg;
  ASSERT_TRUE(::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  ::DestroyWindow(w);
}

}  // namespace
}  // namespace dvr::testing
