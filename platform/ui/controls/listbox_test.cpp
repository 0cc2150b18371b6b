// List boxes: the store, sorting, finding, selection by mouse and keys.
#include "platform/mfc/mfc.h"
#include "platform/mfc/mfc_test_support.h"
#include "platform/ui/controls/controls_test_support.h"

namespace {

using dvr::testing::ClickAt;
using dvr::testing::ControlParent;

// Drives real list box windows through messages and injected input, and checks their answers and
// the notifications the parent counted. Each test builds its own parent and lists, so they share
// no state beyond this id and the small helpers. The last test goes through the MFC classes
// instead, where the list object itself answers the owner's questions about order and deletion.
// Within a test the steps build on one another, so the expected indices depend on the lines above.
constexpr int kList = 20;

// Returns the index the item landed at, which shows where sorting put it.
int Add(HWND list, const char* text) {
  return static_cast<int>(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// The buffer takes 63 characters and a terminator, and LB_GETTEXT is not told its size, so the
// texts in these tests must stay short. For a bad index the buffer remains empty.
std::string ItemText(HWND list, int index) {
  char buffer[64] = {};
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// The middle of an item, in the list's client coordinates.
POINT ItemCentre(HWND list, int index) {
  // Depends on the present scroll position, so it must be taken afresh after the list scrolls.
  RECT r{};
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(ListBox, SortedStoreFindsAndKeepsItemData) {
  ControlParent parent;
  HWND list = parent.Add(WC_LISTBOX, "", LBS_SORT | LBS_NOTIFY, 10, 10, 120, 100, kList);
  EXPECT_EQ(Add(list, "delta"), 0);
  // Capitals do not sort apart: "Alpha" goes before "delta". After the next two additions the
  // order is Alpha, bravo, charlie, delta.
  EXPECT_EQ(Add(list, "Alpha"), 0);
  EXPECT_EQ(Add(list, "charlie"), 1);
  EXPECT_EQ(Add(list, "bravo"), 1);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zulu")), 1);  // where it is told
  EXPECT_EQ(ItemText(list, 0), "Alpha");
  // With "zulu" forced in at 1, the items behind it moved down: bravo is 2, charlie 3 and delta 4.
  EXPECT_EQ(ItemText(list, 2), "bravo");
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 4, 0), 5);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 3);
  // The exact search must not accept "ch" as a prefix of "charlie", though case still does not
  // matter, as the next line shows.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ch")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("DELTA")), 4);
  SendMessage(list, LB_SETITEMDATA, 4, 0x1234);
  // The result is the number of items left. Deleting "zulu" moves "delta" from 4 to 3, and the
  // data set above must move with it.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 4);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 3, 0), 0x1234);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, 0), LB_ERR);
  // Start -1 searches from the first item; "bravo" is back at 1.
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(parent.Count(kList, LBN_SELCHANGE), 0);  // programs' changes are not announced
}

TEST(ListBox, SingleSelectionFollowsClicksAndKeys) {
  ControlParent parent;
  HWND list = parent.Add(WC_LISTBOX, "", LBS_NOTIFY, 10, 10, 120, 60, kList);
  for (const char* s : {"one", "two", "three", "four", "five", "six", "seven", "eight"}) Add(list, s);
  POINT p = ItemCentre(list, 1);
  ClickAt(list, p.x, p.y);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  // The click changed the selection from none to item 1 and brought the focus, hence one
  // notification of each kind.
  EXPECT_EQ(parent.Count(kList, LBN_SELCHANGE), 1);
  EXPECT_EQ(parent.Count(kList, LBN_SETFOCUS), 1);
  dvr::testing::Press(VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 7);
  EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  dvr::testing::Press(VK_UP);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 6);
  // The search starts after the caret, at "eight", and wraps past "one" to "two", so "two" is
  // found before "three".
  dvr::testing::Type("t");
  EXPECT_EQ(ItemText(list, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0))), "two");
  // One change each for the click, End, Up and the typed letter.
  EXPECT_EQ(parent.Count(kList, LBN_SELCHANGE), 4);
  // The typed letter scrolled the list back, so the item's place has to be asked for again.
  p = ItemCentre(list, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)));
  POINT s = dvr::testing::OnScreen(list, p.x, p.y);
  dvr::inject::DoubleClick(s.x, s.y);
  dvr::testing::PumpInput();
  EXPECT_EQ(parent.Count(kList, LBN_DBLCLK), 1);
}

TEST(ListBox, TheScrollBarShowsOnlyWhenTheItemsDoNotFit) {
  ControlParent parent;
  HWND list = parent.Add(WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL, 10, 10, 120, 60, kList);
  Add(list, "one");
  // The list was created with WS_VSCROLL, but the style bit follows whether the bar is showing;
  // with one item it is off.
  EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_EQ(client.right, 120);
  for (const char* s : {"two", "three", "four", "five", "six", "seven", "eight"}) Add(list, s);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  GetClientRect(list, &client);
  // The bar takes its width from the client area.
  EXPECT_EQ(client.right, 120 - GetSystemMetrics(SM_CXVSCROLL));
  // The bar's arrow scrolls the list.
  const POINT arrow = dvr::testing::OnScreen(list, 120 - 8, 60 - 8);  // beside the client area
  // The point is 8 pixels in from the bottom right corner, on the arrow that scrolls down one
  // line, so top goes from 0 to 1.
  dvr::inject::Click(arrow.x, arrow.y);
  dvr::testing::PumpInput();
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  // Emptying the list also takes top back to 0; otherwise the bar would count as needed.
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
}

TEST(ListBox, MultipleAndExtendedSelection) {
  ControlParent parent;
  HWND multi = parent.Add(WC_LISTBOX, "", LBS_MULTIPLESEL | LBS_NOTIFY, 10, 10, 120, 100, kList);
  HWND extended = parent.Add(WC_LISTBOX, "", LBS_EXTENDEDSEL | LBS_NOTIFY, 140, 10, 120, 100, kList + 1);
  for (HWND list : {multi, extended}) {
    for (const char* s : {"a", "b", "c", "d", "e"}) Add(list, s);
  }
  // Each click toggles its item; the second click on 2 takes it out again, leaving 0 and 3.
  for (int i : {0, 2, 3, 2}) {
    POINT p = ItemCentre(multi, i);
    ClickAt(multi, p.x, p.y);
  }
  int items[5] = {};
  ASSERT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);
  SendMessage(multi, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(items));
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[1], 3);

  // The plain click selects item 1 and sets the anchor there; the Shift click on 3 then selects 1
  // to 3, which makes three items and leaves 0 out.
  POINT p = ItemCentre(extended, 1);
  ClickAt(extended, p.x, p.y);
  dvr::inject::KeyDown(VK_SHIFT);
  p = ItemCentre(extended, 3);
  ClickAt(extended, p.x, p.y);
  dvr::inject::KeyUp(VK_SHIFT);
  // Lets the list take in the release of Shift before the checks go on.
  dvr::testing::PumpInput();
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(extended, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(extended, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(SendMessage(extended, LB_SETCURSEL, 0, 0), LB_ERR);  // single selection only
  // Index -1 addresses all the items at once.
  EXPECT_EQ(SendMessage(extended, LB_SETSEL, FALSE, -1), LB_OKAY);
  EXPECT_EQ(SendMessage(extended, LB_GETSELCOUNT, 0, 0), 0);
}

TEST(ListBox, OwnerDrawnListsAskForHeightAndDrawing) {
  ControlParent parent;
  HWND list = parent.Add(WC_LISTBOX, "", LBS_OWNERDRAWFIXED, 10, 10, 120, 100, kList);
  SendMessage(list, LB_ADDSTRING, 0, 0x51);  // without LBS_HASSTRINGS an item is its data
  SendMessage(list, LB_ADDSTRING, 0, 0x52);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 0x52);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  dvr::testing::Canvas canvas(120, 100);
  dvr::testing::PaintInto(list, canvas);
  // Two items fit the canvas, so the parent is asked twice, in index order; drawn[1] is the
  // selected item.
  ASSERT_EQ(parent.drawn.size(), 2u);
  EXPECT_EQ(parent.drawn[1].CtlType, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(parent.drawn[1].itemData, 0x52u);
  EXPECT_EQ(parent.drawn[1].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(parent.drawn[0].itemState & ODS_SELECTED, 0u);
}

// A skinned list keeps its items as data and orders them itself: the
// parent's map reflects the list's questions to the list's own object.
class CNumberList : public CListBox {
 public:
  // The data of the deleted items in the order the list reported them.
  std::vector<ULONG_PTR> deleted;
  int compared = 0;
  int CompareItem(LPCOMPAREITEMSTRUCT cis) override {
    ++compared;
    EXPECT_EQ(cis->hwndItem, m_hWnd);
    EXPECT_EQ(cis->itemID1, static_cast<UINT>(-1)) << "the new item";
    // Compares instead of subtracting, because the data is unsigned and a difference could wrap
    // round.
    return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
  }
  void DeleteItem(LPDELETEITEMSTRUCT dis) override { deleted.push_back(dis->itemData); }
  void DrawItem(LPDRAWITEMSTRUCT) override {}
};

class ReflectingListTest : public dvr::mfc::testing::MfcTest {};

TEST_F(ReflectingListTest, SortedDataListAsksItsOwnObjectForOrderAndDeletion) {
  CWnd page;
  ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "page", WS_POPUP, 0, 0, 200, 200, HWND(), nullptr));
  CNumberList list;
  ASSERT_TRUE(list.Create(LBS_OWNERDRAWFIXED | LBS_SORT | WS_VISIBLE, CRect(10, 10, 120, 120), &page, kList));
  // The numbers travel as the string pointer; without LBS_HASSTRINGS the list stores the value and
  // does not read through it.
  for (ULONG_PTR n : {30u, 10u, 20u, 40u, 20u}) list.AddString(reinterpret_cast<LPCSTR>(n));
  std::vector<ULONG_PTR> order;
  for (int i = 0; i < list.GetCount(); ++i) order.push_back(list.GetItemData(i));
  EXPECT_EQ(order, (std::vector<ULONG_PTR>{10, 20, 20, 30, 40}));
  EXPECT_GT(list.compared, 0);

  // Index 3 holds 30, so 30 is reported first; ResetContent then reports the remaining 10, 20, 20,
  // 40 from the front.
  list.DeleteString(3);
  list.ResetContent();
  EXPECT_EQ(list.deleted, (std::vector<ULONG_PTR>{30, 10, 20, 20, 40}));
  // Destroys the windows while both C++ objects still exist; at the end of the scope list would go
  // before page.
  page.DestroyWindow();
}

}  // namespace
