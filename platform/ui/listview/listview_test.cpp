// The list view and its header, driven as a person would (injected mouse,
// keys and wheel at the display) or by messages where no person acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/mfc/image_list.h"
#include "platform/gdi/test_canvas.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/mfc_test_support.h"
#include "platform/ui/controls/controls_test_support.h"
#include "platform/ui/listview/listview.h"
#include "platform/ui/window/scroll_bar.h"

namespace {

using dvr::testing::ControlParent;

// Key state follows TranslateMessage, as in a program's message loop.
void PumpPending() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}
namespace inject = dvr::inject;

constexpr int kList = 40;

HWND HeaderOf(HWND list) { return HWND(static_cast<std::uint32_t>(SendMessage(list, LVM_GETHEADER, 0, 0))); }

// The title of `column` in the header's client coordinates.
RECT TitleRect(HWND header, int column) {
  RECT title{};
  SendMessage(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&title));
  return title;
}

HWND MakeList(ControlParent& parent, DWORD style, int rows, int height = 200) {
  HWND list = parent.Add(WC_LISTVIEW, "", LVS_REPORT | WS_BORDER | WS_VSCROLL | style, 10, 10, 300, height, kList);
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.cx = 100;
  col.pszText = const_cast<LPSTR>("Name");
  SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
  col.pszText = const_cast<LPSTR>("Value");
  SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&col));
  for (int i = 0; i < rows; ++i) {
    std::string text = "row " + std::to_string(i);
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = text.data();
    item.lParam = 1000 + i;
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    std::string value = std::to_string(i * 7);
    item.iSubItem = 1;
    item.pszText = value.data();
    SendMessage(list, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
  }
  PumpPending();
  return list;
}

// The screen point at the middle of a row's first cell.
POINT RowPoint(HWND list, int row) {
  RECT r{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  POINT pt{r.left + 20, (r.top + r.bottom) / 2};
  ClientToScreen(list, &pt);
  return pt;
}

std::vector<int> Selected(HWND list) {
  std::vector<int> rows;
  for (int i = -1; (i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;) rows.push_back(i);
  return rows;
}

int Top(HWND list) { return static_cast<int>(SendMessage(list, LVM_GETTOPINDEX, 0, 0)); }

// Appends `count` rows that all read "row".
void AppendRows(HWND list, int count) {
  for (int i = 0; i < count; ++i) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 1 << 20;  // past the end
    item.pszText = const_cast<LPSTR>("row");
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
}

void ClickWith(POINT pt, BYTE key = 0) {
  if (key) inject::KeyDown(key);
  inject::Click(pt.x, pt.y);
  if (key) inject::KeyUp(key);
  PumpPending();
}

TEST(ListView, ThousandRowsScrollByWheelAndKeys) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 1000);
  ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1000);
  int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 3);

  POINT at = RowPoint(list, 1);
  ClickWith(at);  // the wheel turns the list that has the focus
  inject::Wheel(at.x, at.y, -2 * WHEEL_DELTA);  // two notches towards the user
  PumpPending();
  EXPECT_EQ(Top(list), 6);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 6);
  inject::Wheel(at.x, at.y, 10 * WHEEL_DELTA);  // far past the start: stops at the first row
  PumpPending();
  EXPECT_EQ(Top(list), 0);

  ClickWith(RowPoint(list, 0));
  inject::PressKey(VK_END);
  PumpPending();
  EXPECT_EQ(Selected(list), std::vector<int>{999});
  EXPECT_EQ(Top(list), 1000 - page);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 1000 - page);
  inject::PressKey(VK_PRIOR);
  inject::PressKey(VK_UP);
  PumpPending();
  int focused = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  EXPECT_EQ(focused, 999 - (page - 1) - 1);
  EXPECT_EQ(Selected(list), std::vector<int>{focused});
  inject::PressKey(VK_HOME);
  PumpPending();
  EXPECT_EQ(Top(list), 0);
  EXPECT_EQ(Selected(list), std::vector<int>{0});
}

// The bars shown, as the list's style tells: {vertical, horizontal}.
std::pair<bool, bool> BarsShown(HWND list) {
  const auto style = static_cast<DWORD>(GetWindowLong(list, GWL_STYLE));
  return {(style & WS_VSCROLL) != 0, (style & WS_HSCROLL) != 0};
}

// Each bar the list was made with shows only while the rows or columns do
// not fit, and the client area gets the room of a hidden one.
TEST(ListView, ScrollBarsShowOnlyWhenTheContentDoesNotFit) {
  ControlParent parent;
  HWND list = MakeList(parent, WS_HSCROLL, 2);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  RECT full{};
  GetClientRect(list, &full);
  EXPECT_EQ(BarsShown(list), std::make_pair(false, false));
  EXPECT_EQ(full.right, 300 - 2);  // inside the border only
  EXPECT_EQ(full.bottom, 200 - 2);

  RECT r0{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  const int rowHeight = r0.bottom - r0.top, fitting = (full.bottom - r0.top) / rowHeight;
  ASSERT_GT(fitting, 3);
  auto setRows = [&](int count) {
    while (SendMessage(list, LVM_GETITEMCOUNT, 0, 0) > count) SendMessage(list, LVM_DELETEITEM, 0, 0);
    AppendRows(list, count - static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)));
  };
  struct Step {
    int rows, secondColumn;
    std::pair<bool, bool> bars;
  } steps[] = {
      {fitting, 100, {false, false}},     // exactly full
      {fitting + 1, 100, {true, false}},  // one row more
      {fitting + 1, 190, {true, true}},   // the columns fit beside no bar, not beside the vertical one
      {3, 250, {false, true}},            // columns wider than the list
      {fitting, 250, {true, true}},       // the horizontal bar takes the last row's room
      {fitting, 180, {false, false}},     // both fit again
  };
  for (const Step& step : steps) {
    setRows(step.rows);
    SendMessage(list, LVM_SETCOLUMNWIDTH, 1, step.secondColumn);
    SCOPED_TRACE(testing::Message() << step.rows << " rows, second column " << step.secondColumn);
    EXPECT_EQ(BarsShown(list), step.bars);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, full.right - (step.bars.first ? bar : 0));
    EXPECT_EQ(client.bottom, full.bottom - (step.bars.second ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    EXPECT_EQ(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0), (client.bottom - r0.top) / rowHeight);
  }

  // A list scrolled to its end that loses its rows comes back to the top
  // and to the left as its bars go.
  setRows(1000);
  SendMessage(list, LVM_SETCOLUMNWIDTH, 1, 400);
  SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
  SendMessage(list, WM_HSCROLL, SB_BOTTOM, 0);
  ASSERT_GT(Top(list), 0);
  ASSERT_GT(GetScrollPos(list, SB_HORZ), 0);
  setRows(2);
  SendMessage(list, LVM_SETCOLUMNWIDTH, 1, 100);
  EXPECT_EQ(BarsShown(list), std::make_pair(false, false));
  EXPECT_EQ(Top(list), 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 0);
  RECT first{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(first.left, 0);
}

// A list made without the scroll styles (a skinned list draws bars of its
// own) never shows a bar, but its positions still follow for GetScrollPos.
TEST(ListView, AListWithoutScrollStylesShowsNoBarButKeepsItsPositions) {
  ControlParent parent;
  HWND bare = parent.Add(WC_LISTVIEW, "", LVS_REPORT, 10, 10, 200, 100, kList + 1);
  LVCOLUMN col{};
  col.mask = LVCF_WIDTH;
  col.cx = 500;
  SendMessage(bare, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
  AppendRows(bare, 100);
  SendMessage(bare, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(BarsShown(bare), std::make_pair(false, false));
  RECT client{};
  GetClientRect(bare, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_GT(Top(bare), 0);
  EXPECT_EQ(GetScrollPos(bare, SB_VERT), Top(bare));
  int low = 0, high = 0;
  GetScrollRange(bare, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 499);
}

TEST(ListView, ClickShiftAndCtrlSelect) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 20);
  ClickWith(RowPoint(list, 2));
  ClickWith(RowPoint(list, 5), VK_SHIFT);
  EXPECT_EQ(Selected(list), (std::vector<int>{2, 3, 4, 5}));
  ClickWith(RowPoint(list, 3), VK_CONTROL);
  EXPECT_EQ(Selected(list), (std::vector<int>{2, 4, 5}));
  inject::KeyDown(VK_SHIFT);
  inject::PressKey(VK_DOWN);  // extends from the anchor (row 3) to row 4
  inject::KeyUp(VK_SHIFT);
  PumpPending();
  EXPECT_EQ(Selected(list), (std::vector<int>{3, 4}));
  ClickWith(RowPoint(list, 7));
  EXPECT_EQ(Selected(list), std::vector<int>{7});
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_GT(parent.Count(kList, static_cast<int>(LVN_ITEMCHANGED)), 0);
  EXPECT_EQ(parent.Count(kList, static_cast<int>(NM_CLICK)), 4);
}

TEST(ListView, SingleSelectionKeepsOneRow) {
  ControlParent parent;
  HWND list = MakeList(parent, LVS_SINGLESEL, 10);
  ClickWith(RowPoint(list, 1));
  ClickWith(RowPoint(list, 4), VK_SHIFT);
  ClickWith(RowPoint(list, 6), VK_CONTROL);
  EXPECT_EQ(Selected(list), std::vector<int>{6});
  LVITEM state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(Selected(list), std::vector<int>{2});
}

TEST(ListView, ParentCanRefuseASelectionChange) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 10);
  parent.notifyAnswer = TRUE;  // every LVN_ITEMCHANGING refused
  ClickWith(RowPoint(list, 3));
  EXPECT_TRUE(Selected(list).empty());
  EXPECT_EQ(parent.Count(kList, static_cast<int>(LVN_ITEMCHANGED)), 0);
}

TEST(ListView, ItemsTextDataAndRemoval) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 5);
  char buffer[8] = {};
  LVITEM item{};
  item.iSubItem = 1;
  item.pszText = buffer;
  item.cchTextMax = 3;  // truncated, always terminated
  EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 4, reinterpret_cast<LPARAM>(&item)), 2);
  EXPECT_STREQ(buffer, "28");
  item.iSubItem = 5;  // a column nobody wrote: empty
  EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 4, reinterpret_cast<LPARAM>(&item)), 0);

  LVITEM state{};
  state.state = state.stateMask = LVIS_SELECTED;
  SendMessage(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
  EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 1, 0));
  EXPECT_EQ(Selected(list), std::vector<int>{2});  // the selected row moved up with its state
  LVITEM data{};
  data.mask = LVIF_PARAM;
  data.iItem = 2;
  ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(data.lParam, 1003);
  EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 9, 0));
  EXPECT_FALSE(SendMessage(list, LVM_GETITEM, 0, 0));
  EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
  EXPECT_EQ(parent.Count(kList, static_cast<int>(LVN_DELETEITEM)), 5);
}

TEST(ListView, SortedStylesPlaceNewRows) {
  ControlParent parent;
  for (DWORD style : {LVS_SORTASCENDING, LVS_SORTDESCENDING}) {
    HWND list = parent.Add(WC_LISTVIEW, "", LVS_REPORT | style, 0, 0, 200, 100, 7);
    for (const char* text : {"b", "c", "a", "b"}) {
      LVITEM item{};
      item.mask = LVIF_TEXT;
      item.iItem = 0;
      item.pszText = const_cast<LPSTR>(text);
      SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::string order;
    for (int i = 0; i < 4; ++i) {
      char t[4] = {};
      LVITEM item{};
      item.pszText = t;
      item.cchTextMax = 4;
      SendMessage(list, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
      order += t;
    }
    EXPECT_EQ(order, style == LVS_SORTASCENDING ? "abbc" : "cbba");
    DestroyWindow(list);
  }
}

// Dragging the divider between the first two titles widens the first
// column; the header's notices reach the list's parent.
TEST(ListView, HeaderDividerDragResizesTheColumn) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 10);
  HWND header = HeaderOf(list);
  const RECT first = TitleRect(header, 0);
  POINT from{first.right - 1, (first.top + first.bottom) / 2};
  ClientToScreen(header, &from);
  inject::Drag(from, POINT{from.x + 40, from.y});
  PumpPending();
  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 140);
  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 100);
  EXPECT_EQ(parent.Count(0, static_cast<int>(HDN_BEGINTRACK)), 1);
  EXPECT_GT(parent.Count(0, static_cast<int>(HDN_TRACK)), 0);
  EXPECT_EQ(parent.Count(0, static_cast<int>(HDN_ENDTRACK)), 1);
  EXPECT_GT(parent.Count(0, static_cast<int>(HDN_ITEMCHANGED)), 0);
  // The second column's cells follow the new edge.
  RECT cell{LVIR_BOUNDS, 1, 0, 0};
  SendMessage(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
  EXPECT_EQ(cell.left, 140);

  parent.notifyAnswer = TRUE;  // HDN_BEGINTRACK refused: nothing moves
  inject::Drag(POINT{from.x + 40, from.y}, POINT{from.x + 90, from.y});
  PumpPending();
  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 140);
}

TEST(ListView, TitleClickGivesColumnClick) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 3);
  HWND header = HeaderOf(list);
  const RECT second = TitleRect(header, 1);
  POINT pt{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  ClientToScreen(header, &pt);
  ClickWith(pt);
  EXPECT_EQ(parent.Count(0, static_cast<int>(HDN_ITEMCLICK)), 1);
  EXPECT_EQ(parent.Count(kList, static_cast<int>(LVN_COLUMNCLICK)), 1);
}

// A parent may destroy the list from any notice the list or its header
// sends it (a page that closes on a double click), or delete the column a
// person is dragging; the list then stops where it is.
UINT g_destroyOn = 0;
UINT g_deleteColumnOn = 0;  // the first column goes instead
LRESULT CALLBACK DestroyingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    if (code == g_destroyOn) DestroyWindow(GetDlgItem(hwnd, kList));
    if (code == g_deleteColumnOn) {
      g_deleteColumnOn = 0;
      SendMessage(GetDlgItem(hwnd, kList), LVM_DELETECOLUMN, 0, 0);
    }
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(ListView, AParentMayDestroyTheListFromANotice) {
  static const std::string cls = dvr::testing::RegisterTestClass("ListKiller", DestroyingParentProc);
  HWND parent = CreateWindowEx(0, cls.c_str(), "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, HWND(), HMENU(), HINSTANCE(),
                               nullptr);
  ASSERT_TRUE(parent);
  enum class Act { kClickRow, kKey, kDragDivider, kClickTitle };
  struct Case {
    UINT code;
    Act act;
    BYTE key = 0;
    bool deleteColumn = false;  // the parent deletes the column under the pointer instead
  } cases[] = {{LVN_ITEMCHANGING, Act::kClickRow},       {LVN_ITEMCHANGED, Act::kClickRow},
               {NM_CLICK, Act::kClickRow},               {NM_SETFOCUS, Act::kClickRow},
               {LVN_KEYDOWN, Act::kKey, VK_DOWN},         {LVN_ITEMCHANGED, Act::kKey, VK_END},
               {HDN_BEGINTRACK, Act::kDragDivider},       {HDN_TRACK, Act::kDragDivider},
               {HDN_ENDTRACK, Act::kDragDivider},         {LVN_COLUMNCLICK, Act::kClickTitle},
               {HDN_BEGINTRACK, Act::kDragDivider, 0, true}, {HDN_TRACK, Act::kDragDivider, 0, true},
               {HDN_ITEMCLICK, Act::kClickTitle, 0, true}};
  for (const Case& c : cases) {
    g_destroyOn = g_deleteColumnOn = 0;
    HWND list = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 300, 200, parent,
                               HMENU(kList), HINSTANCE(), nullptr);
    ASSERT_TRUE(list);
    HWND header = HeaderOf(list);
    LVCOLUMN col{};
    col.mask = LVCF_WIDTH;
    col.cx = 200;
    SendMessage(list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    col.cx = 80;
    SendMessage(list, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&col));
    AppendRows(list, 30);
    if (c.act == Act::kKey) SetFocus(list);
    PumpPending();
    (c.deleteColumn ? g_deleteColumnOn : g_destroyOn) = c.code;
    const RECT title = TitleRect(header, 0);
    POINT at = c.act == Act::kClickRow ? RowPoint(list, 2)
             : c.act == Act::kDragDivider ? dvr::testing::OnScreen(header, title.right - 1, title.bottom / 2)
                                          : dvr::testing::OnScreen(header, title.right / 2, title.bottom / 2);
    if (c.act == Act::kKey) inject::PressKey(c.key);
    else if (c.act == Act::kDragDivider) inject::Drag(at, POINT{at.x + 30, at.y});
    else inject::Click(at.x, at.y);
    PumpPending();
    if (c.deleteColumn) {
      EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 1);
      EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 80) << "the other column stays as it was; notice " << static_cast<int>(c.code);
    } else {
      EXPECT_FALSE(IsWindow(list)) << "notice " << static_cast<int>(c.code);
    }
    if (IsWindow(list)) DestroyWindow(list);
  }
  g_destroyOn = g_deleteColumnOn = 0;
  DestroyWindow(parent);
}

// Dragging a title to another place reorders the columns only when the
// list allows it (LVS_EX_HEADERDRAGDROP); the cells follow the new order.
TEST(ListView, TitleDragReordersColumnsWhenAllowed) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 3);
  HWND header = HeaderOf(list);
  auto order = [&] {
    std::vector<int> o(2, -1);
    SendMessage(list, LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(o.data()));
    return o;
  };
  auto cellLeft = [&](int column) {
    RECT cell{LVIR_LABEL, column, 0, 0};  // sub-item 0's bounds are the whole row
    SendMessage(list, LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
    return static_cast<int>(cell.left);
  };
  const RECT first = TitleRect(header, 0);
  POINT from = dvr::testing::OnScreen(header, (first.left + first.right) / 2, (first.top + first.bottom) / 2);
  POINT to{from.x + 120, from.y};  // over the far half of the second title

  inject::Drag(from, to);
  PumpPending();
  EXPECT_EQ(order(), (std::vector<int>{0, 1})) << "without LVS_EX_HEADERDRAGDROP the titles stay";
  EXPECT_EQ(parent.Count(kList, static_cast<int>(LVN_COLUMNCLICK)), 0) << "a drag is no click";

  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
  inject::Drag(from, to);
  PumpPending();
  EXPECT_EQ(order(), (std::vector<int>{1, 0}));
  EXPECT_EQ(parent.Count(0, static_cast<int>(HDN_ENDDRAG)), 1);
  EXPECT_EQ(cellLeft(1), 0);
  EXPECT_EQ(cellLeft(0), 100);
  const RECT moved = TitleRect(header, 0);
  EXPECT_EQ(moved.left, 100) << "the title moved with its column";
  // A click in the second column now hits sub-item 0.
  LVHITTESTINFO hit{};
  hit.pt = POINT{150, 0};
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  hit.pt.y = (row.top + row.bottom) / 2;
  EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.iSubItem, 0);
}

// Where the rows are, which the pointer hits, and what a person's clicks
// and keys tell the parent.
TEST(ListView, GeometryHitTestsAndNotices) {
  ControlParent parent;
  HWND list = MakeList(parent, 0, 1000);
  RECT r0{LVIR_BOUNDS, 0, 0, 0}, r1{LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0)));
  ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1)));
  const int rowHeight = r1.top - r0.top;
  ASSERT_GT(rowHeight, 0);
  EXPECT_EQ(r0.bottom, r1.top);

  struct Case {
    POINT pt;
    int item, subItem;
    UINT flags;
  } cases[] = {
      {{20, (r1.top + r1.bottom) / 2}, 1, 0, LVHT_ONITEMLABEL},
      {{150, (r0.top + r0.bottom) / 2}, 0, 1, LVHT_ONITEMLABEL},
      {{250, (r0.top + r0.bottom) / 2}, -1, -1, LVHT_NOWHERE},  // right of the last column
      {{20, r0.top - 2}, -1, -1, LVHT_ABOVE},                   // on the header
  };
  for (const Case& c : cases) {
    LVHITTESTINFO hit{};
    hit.pt = c.pt;
    EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.pt.x << "," << c.pt.y;
    if (c.item >= 0) {
      EXPECT_EQ(hit.iSubItem, c.subItem);
    }
    EXPECT_EQ(hit.flags, c.flags);
  }

  // Scrolling by pixels moves by whole rows; EnsureVisible brings a row in.
  SendMessage(list, LVM_SCROLL, 0, 3 * rowHeight);
  EXPECT_EQ(Top(list), 3);
  ASSERT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 500, FALSE));
  int page = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0));
  EXPECT_GE(500, Top(list));
  EXPECT_LT(500, Top(list) + page);
  RECT shown{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, 500, reinterpret_cast<LPARAM>(&shown));
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_LE(shown.bottom, client.bottom);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), Top(list));
  EXPECT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 0, FALSE));
  EXPECT_EQ(Top(list), 0);

  // Keys go to the window that has the focus when they are typed, so each
  // action is handled before the next.
  parent.Clear();
  POINT at = RowPoint(list, 2);
  inject::DoubleClick(at.x, at.y);
  PumpPending();
  inject::Click(at.x, at.y, inject::MouseButton::kRight);
  PumpPending();
  inject::PressKey(VK_DOWN);
  PumpPending();
  EXPECT_EQ(parent.Count(kList, static_cast<int>(NM_DBLCLK)), 1);
  EXPECT_EQ(parent.Count(kList, static_cast<int>(NM_RCLICK)), 1);
  EXPECT_GE(parent.Count(kList, static_cast<int>(LVN_KEYDOWN)), 1);
  EXPECT_EQ(Selected(list), std::vector<int>{3});
}

// A list class that answers custom draw itself, as the skinned list does.
class CStageList : public CListCtrl {
 public:
  std::vector<DWORD> stages;
  LRESULT answer = CDRF_NOTIFYITEMDRAW;

 protected:
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    stages.push_back(cd->nmcd.dwDrawStage);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
      *result = answer;
    } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      *result = CDRF_NOTIFYSUBITEMDRAW;
    } else {
      if (cd->iSubItem == 1) cd->clrTextBk = RGB(0, 200, 0);  // the second column green
      *result = CDRF_DODEFAULT;
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStageList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CStageList::OnCustomDraw)
END_MESSAGE_MAP()

class ListCtrlTest : public dvr::mfc::testing::MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, HWND(), nullptr));
  }
  void TearDown() override {
    parent.DestroyWindow();
    MfcTest::TearDown();
  }
  CWnd parent;
};

TEST_F(ListCtrlTest, CustomDrawStagesReachTheDerivedClass) {
  CStageList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 120), &parent, 5));
  list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "B", LVCFMT_LEFT, 100);
  list.InsertItem(0, "one");
  list.SetItemText(0, 1, "1");
  list.InsertItem(1, "two");
  EXPECT_EQ(list.GetItemText(0, 1), CString("1"));

  dvr::testing::Canvas canvas(300, 120);
  list.stages.clear();
  list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0);
  const DWORD sub = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  EXPECT_EQ(list.stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, sub, sub, CDDS_ITEMPREPAINT, sub, sub}));
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
  EXPECT_EQ(canvas.At(cell.right - 3, cell.top + 2), RGB(0, 200, 0));
  EXPECT_EQ(canvas.At(cell.left - 5, cell.top + 2), RGB(255, 255, 255));

  list.answer = CDRF_DODEFAULT;  // no item stages asked for
  list.stages.clear();
  list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0);
  EXPECT_EQ(list.stages, std::vector<DWORD>{CDDS_PREPAINT});

  POSITION pos = list.GetFirstSelectedItemPosition();
  EXPECT_EQ(pos, nullptr);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  pos = list.GetFirstSelectedItemPosition();
  EXPECT_EQ(list.GetNextSelectedItem(pos), 1);
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 2);
}

// A header subclassed by a class of the program draws its owner-drawn
// titles itself; the others stay the header's.
class COwnTitles : public CHeaderCtrl {
 public:
  std::vector<DRAWITEMSTRUCT> drawn;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    drawn.push_back(*dis);
    ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
};

TEST_F(ListCtrlTest, OwnerDrawnTitlesReachTheSubclassedHeader) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 150), &parent, 5));
  list.InsertColumn(0, "Camera", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "State", LVCFMT_LEFT, 100);
  COwnTitles titles;
  ASSERT_TRUE(titles.SubclassWindow(list.GetHeaderCtrl()->GetSafeHwnd()));
  HDITEM item{};
  item.mask = HDI_FORMAT;
  item.fmt = HDF_STRING | HDF_OWNERDRAW;
  ASSERT_TRUE(titles.SetItem(1, &item));

  CRect first, second;
  ASSERT_TRUE(titles.GetItemRect(0, &first));
  ASSERT_TRUE(titles.GetItemRect(1, &second));
  dvr::testing::Canvas strip(300, second.Height());
  titles.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(strip.dc), 0);
  ASSERT_EQ(titles.drawn.size(), 1u);
  EXPECT_EQ(titles.drawn[0].CtlType, static_cast<UINT>(ODT_HEADER));
  EXPECT_EQ(titles.drawn[0].itemID, 1u);
  EXPECT_EQ(CRect(titles.drawn[0].rcItem), second);
  EXPECT_EQ(strip.At(second.CenterPoint().x, second.CenterPoint().y), RGB(0, 0, 0));
  EXPECT_NE(strip.At(first.left + 2, first.top + 2), RGB(0, 0, 0));
  titles.UnsubclassWindow();
}

// The three colours a caller sets: the list's background below the rows,
// the cells' background and their text.
TEST_F(ListCtrlTest, ColoursPaintWhereTheySay) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 150), &parent, 5));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  list.InsertItem(0, "WWWW");
  ASSERT_TRUE(list.SetBkColor(RGB(0, 0, 90)));
  ASSERT_TRUE(list.SetTextBkColor(RGB(200, 200, 0)));
  ASSERT_TRUE(list.SetTextColor(RGB(255, 0, 0)));
  EXPECT_EQ(list.GetBkColor(), RGB(0, 0, 90));
  EXPECT_EQ(list.GetTextBkColor(), RGB(200, 200, 0));
  EXPECT_EQ(list.GetTextColor(), RGB(255, 0, 0));

  dvr::testing::Canvas canvas(300, 150);
  list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0);
  CRect row;
  ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
  const int middle = (row.top + row.bottom) / 2;
  EXPECT_EQ(canvas.At(60, row.bottom + 10), RGB(0, 0, 90)) << "below the rows";
  EXPECT_EQ(canvas.At(200, middle), RGB(0, 0, 90)) << "right of the last column";
  EXPECT_EQ(canvas.At(row.left + 115, middle), RGB(200, 200, 0)) << "the cell behind its text";
  int reddish = 0;
  for (int x = row.left; x < row.left + 60; ++x) {
    for (int y = row.top; y < row.bottom; ++y) {
      COLORREF c = canvas.At(x, y);
      if (GetRValue(c) > 200 && GetGValue(c) < 120 && GetBValue(c) < 60) ++reddish;
    }
  }
  EXPECT_GT(reddish, 10) << "the text in its colour";
}

// Two 10 x 10 images: a red square and a blue one, white as the mask.
void MakeImages(CImageList& images) {
  dvr::mfc::testing::MakeStripImages(
      images, 10, 10, 2, RGB(255, 255, 255),
      {{0, 0, 20, 10, RGB(255, 255, 255)}, {1, 1, 8, 8, RGB(220, 0, 0)}, {11, 1, 8, 8, RGB(0, 0, 220)}});
}

TEST_F(ListCtrlTest, RowAndColumnImagesAreDrawnWhereSet) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 150), &parent, 5));
  CImageList images;
  MakeImages(images);
  list.SetImageList(&images, LVSIL_SMALL);
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_IMAGE;
  col.cx = 120;
  col.pszText = const_cast<LPSTR>("Camera");
  col.iImage = 1;
  list.InsertColumn(0, &col);
  list.InsertColumn(1, "State", LVCFMT_LEFT, 100);
  list.InsertItem(0, "Lobby", 0);
  list.InsertItem(1, "Yard", 1);
  list.SetItemText(0, 1, "0");  // no image in a second column

  dvr::testing::Canvas canvas(300, 150);
  list.SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(canvas.dc), 0);
  CRect row0, row1, cell;
  ASSERT_TRUE(list.GetItemRect(0, &row0, LVIR_BOUNDS));
  ASSERT_TRUE(list.GetItemRect(1, &row1, LVIR_BOUNDS));
  EXPECT_GE(row0.Height(), 11);
  auto imageAt = [&](const CRect& r) { return canvas.At(r.left + 2 + 5, (r.top + r.bottom) / 2); };
  EXPECT_EQ(imageAt(row0), RGB(220, 0, 0));
  EXPECT_EQ(imageAt(row1), RGB(0, 0, 220));
  EXPECT_EQ(canvas.At(row0.left + 2, row0.top + 1), RGB(255, 255, 255)) << "the masked border stays background";
  ASSERT_TRUE(list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell));
  for (int x = cell.left; x < cell.left + 16; ++x) EXPECT_NE(canvas.At(x, (cell.top + cell.bottom) / 2), RGB(220, 0, 0));

  // The header draws the column's image before its title.
  CHeaderCtrl* header = list.GetHeaderCtrl();
  CRect title;
  ASSERT_TRUE(header->GetItemRect(0, &title));
  dvr::testing::Canvas strip(title.Width(), title.Height());
  header->SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(strip.dc), 0);
  EXPECT_EQ(strip.At(6 + 5, title.Height() / 2), RGB(0, 0, 220));
  list.SetImageList(nullptr, LVSIL_SMALL);
}

// A list as a person sees it headless: header, rows, a selected row,
// grid lines, row images, against the expected picture.
TEST_F(ListCtrlTest, PaintedListMatchesTheExpectedPicture) {
  parent.DestroyWindow();  // a smaller one, the size of the picture
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 260, 130, HWND(), nullptr));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(5, 5, 255, 125),
                          &parent, 5));
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CImageList images;
  MakeImages(images);
  list.SetImageList(&images, LVSIL_SMALL);
  list.InsertColumn(0, "Camera", LVCFMT_LEFT, 110);
  list.InsertColumn(1, "Frames", LVCFMT_RIGHT, 70);
  list.InsertColumn(2, "State", LVCFMT_CENTER, 60);
  const char* rows[][3] = {{"Lobby", "1200", "on"}, {"Yard", "35", "off"}, {"Gate", "7", "on"}, {"Garage", "0", "off"}};
  for (int i = 0; i < 4; ++i) {
    list.InsertItem(i, rows[i][0], i % 2);
    list.SetItemText(i, 1, rows[i][1]);
    list.SetItemText(i, 2, rows[i][2]);
  }
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  parent.UpdateWindow();
  dvr::testing::PumpPending();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(parent.GetSafeHwnd(), std::string(DVR_VIEWS_TESTDATA) + "/list_view.png"), "");
  list.SetImageList(nullptr, LVSIL_SMALL);
}

}  // namespace

namespace {

std::string LabelOf(HWND list, int row) {
  char text[64] = {};
  LVITEM item{};
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(list, LVM_GETITEMTEXT, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

TEST(ListView, ALabelIsEditedInPlaceOnlyWhereTheStyleAndTheOwnerAllow) {
  ControlParent parent;
  HWND plain = MakeList(parent, 0, 3);
  EXPECT_EQ(SendMessage(plain, LVM_EDITLABEL, 1, 0), 0);
  DestroyWindow(plain);

  HWND list = MakeList(parent, LVS_EDITLABELS, 3);
  parent.notifyAnswer = 1;  // the owner refuses the edit
  EXPECT_EQ(SendMessage(list, LVM_EDITLABEL, 1, 0), 0);
  EXPECT_EQ(parent.Count(kList, static_cast<int>(LVN_BEGINLABELEDIT)), 1);

  parent.notifyAnswer = 0;  // allowed, but the new text is not taken
  const auto edit = HWND(static_cast<std::uint32_t>(SendMessage(list, LVM_EDITLABEL, 1, 0)));
  ASSERT_TRUE(IsWindow(edit));
  EXPECT_EQ(HWND(static_cast<std::uint32_t>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0))), edit);
  char shown[32] = {};
  GetWindowText(edit, shown, sizeof shown);
  EXPECT_STREQ(shown, "row 1");
  SetWindowText(edit, "renamed");
  SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(parent.Count(kList, static_cast<int>(LVN_ENDLABELEDIT)), 1);
  EXPECT_EQ(LabelOf(list, 1), "row 1");
  EXPECT_EQ(SendMessage(list, LVM_GETEDITCONTROL, 0, 0), 0);
}

}  // namespace
