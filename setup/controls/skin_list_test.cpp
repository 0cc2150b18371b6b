// The skinned list: its decorations in the parent, the header, scrolling
// kept in step with the skinned bars, and what it looks like scrolled.
#include <memory>

#include "outside/vizedod/vizedod.h"
#include "platform/display/golden_picture.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/edits_test_support.h"

namespace {

using namespace corvane::edits_testing;

constexpr const char* kSkin = "C:\\Program Files\\DVR\\skin\\Corvane.ini";
constexpr int kListId = 5201;
// WS_BORDER is always asked here, so each list made with this style wants its one-pixel lines
// wherever no bar stands; Make adds the scroll bits on top.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;

class SkinListTest : public EditsTest {
 protected:
  void SetUp() override {
    std::string error;
    skin = vizedod::Skin::Load(kSkin, nullptr, &error);
    ASSERT_TRUE(skin) << error;
    // States count from 1 and the array from 0, so the header background, image 9, lands in
    // images[8].
    for (int state = 1; state <= CSkinList::kImageCount; ++state) images[state - 1] = skin->KindStateRect(5, state);
  }
  // The default rectangle is 300 by 200 pixels at (10, 10), and the expected positions in the
  // tests below are worked out from it.
  BOOL Make(DWORD scroll, const CRect& rect = CRect(10, 10, 310, 210)) {
    return list.Create(kListStyle | scroll, rect, &parent, kListId, skin->KindPicture(5), images);
  }
  // The three columns are 410 pixels wide together, more than the 284 the default list keeps
  // beside its bar, so there is something to scroll across. The second title is far too long for
  // its 90 pixels, which the ellipsis test relies on.
  void Fill(int rows) {
    list.InsertColumn(0, "Camera", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Recording schedule of the week", LVCFMT_LEFT, 90);
    list.InsertColumn(2, "Place", LVCFMT_LEFT, 200);
    for (int i = 0; i < rows; ++i) {
      CString text;
      text.Format("Camera %d", i + 1);
      list.InsertItem(i, text);
      list.SetItemText(i, 1, i % 2 ? "Motion" : "Always");
      list.SetItemText(i, 2, "Gate");
    }
    Pump();
  }
  // Gives the window's place in its parent's client coordinates, the same ones in which Create
  // takes its rectangle, so both can be compared directly.
  static CRect InParent(CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    wnd.GetParent()->ScreenToClient(&r);
    return r;
  }
  // Where the thumb of `bar` belongs for the list's scroll position.
  int ExpectedThumb(CSkinVScrollBar& bar, int nBar) {
    CRect client;
    bar.GetClientRect(&client);
    const int length = bar.IsVertical() ? client.Height() : client.Width();
    // The thumb's start runs from 25 to length - 50, which leaves length - 75 pixels of travel. A
    // bar 185 long has 110, so at the scroll limit the thumb stands at 110 + 25 = 135.
    const int track = length - 75;
    int limit = list.GetScrollLimit(nBar);
    // A list that cannot scroll has limit 0; dividing by 1 instead gives position 0 and so the
    // thumb at 25.
    if (limit == 0) limit = 1;
    return static_cast<int>(static_cast<double>(track) / limit * list.GetScrollPos(nBar) + 0.5) + 25;
  }

  std::unique_ptr<vizedod::Skin> skin;
  const RECT* images[CSkinList::kImageCount] = {};
  CSkinList list;
};

TEST_F(SkinListTest, AVerticalListGetsItsBarLeftAndBottomLinesAndNoCorner) {
  ASSERT_TRUE(Make(WS_VSCROLL));
  Fill(1000);
  EXPECT_EQ(list.GetStyle() & (WS_BORDER | WS_VSCROLL | WS_HSCROLL), 0u);
  // One pixel goes to the left line (10 to 11), fifteen to the bar (310 to 295) and one to the
  // bottom line (210 to 209).
  EXPECT_EQ(InParent(list), CRect(11, 10, 295, 209));
  EXPECT_TRUE(list.GetVerticalBar().IsWindowVisible());
  EXPECT_EQ(InParent(list.GetVerticalBar()), CRect(295, 10, 310, 209));
  EXPECT_TRUE(list.GetLeftLine().IsWindowVisible());
  EXPECT_EQ(InParent(list.GetLeftLine()), CRect(10, 10, 11, 209));
  EXPECT_TRUE(list.GetBottomLine().IsWindowVisible());
  EXPECT_EQ(InParent(list.GetBottomLine()), CRect(10, 209, 296, 210));
  EXPECT_FALSE(list.GetRightLine().IsWindowVisible());
  EXPECT_FALSE(list.GetHorizontalBar().IsWindowVisible());
  EXPECT_FALSE(list.GetCorner().IsWindowVisible());

  list.ShowWindow(SW_HIDE);
  EXPECT_FALSE(list.GetVerticalBar().IsWindowVisible());
  EXPECT_FALSE(list.GetLeftLine().IsWindowVisible());
  list.ShowWindow(SW_SHOW);
  EXPECT_TRUE(list.GetVerticalBar().IsWindowVisible());
  EXPECT_FALSE(list.GetCorner().IsWindowVisible()) << "no corner beside a single bar";

  // The list now ends at x = 21 + 284 = 305 and y = 20 + 150 = 170, so the bar must start at 305
  // and span the same rows.
  list.MoveWindow(21, 20, 284, 150);
  EXPECT_EQ(InParent(list.GetVerticalBar()), CRect(305, 20, 320, 170)) << "the decorations follow the list";
}

TEST_F(SkinListTest, BothBarsMeetAtTheCorner) {
  ASSERT_TRUE(Make(WS_VSCROLL | WS_HSCROLL));
  // With a horizontal bar the list gives up fifteen rows at the bottom instead of one for a line:
  // 210 - 15 = 195.
  EXPECT_EQ(InParent(list), CRect(11, 10, 295, 195));
  EXPECT_EQ(InParent(list.GetHorizontalBar()), CRect(10, 195, 296, 210));
  EXPECT_EQ(InParent(list.GetCorner()), CRect(295, 195, 310, 210));
  EXPECT_TRUE(list.GetCorner().IsWindowVisible());
  EXPECT_FALSE(list.GetLeftLine().IsWindowVisible() && !list.GetLeftLine().GetSafeHwnd());
  EXPECT_FALSE(list.GetBottomLine().IsWindowVisible());
  EXPECT_FALSE(list.GetRightLine().IsWindowVisible());
}

// Counts the list's paints.
class CCountedList : public CSkinList {
 public:
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    ++paints;
    CSkinList::OnPaint();
  }
  DECLARE_MESSAGE_MAP()
};

// OnPaint is not virtual, so this map entry is what brings WM_PAINT to the counting handler;
// without it the base class's handler would run and paints would stay 0.
BEGIN_MESSAGE_MAP(CCountedList, CSkinList)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// Placing the list paints what was due at its old place first, before any
// message is pumped.
TEST_F(SkinListTest, APlacementPaintsWhatWasDueFirst) {
  CCountedList counted;
  ASSERT_TRUE(counted.Create(kListStyle | WS_VSCROLL, CRect(10, 10, 310, 210), &parent, kListId, skin->KindPicture(5),
                             images));
  // Creation leaves paints due; they are run off first so that the count taken next starts with
  // nothing pending.
  Pump();
  const int before = counted.paints;
  counted.Invalidate();
  counted.MoveWindow(CRect(10, 10, 300, 200));
  // No message was pumped since Invalidate, so this one paint must have happened inside MoveWindow
  // itself.
  EXPECT_EQ(counted.paints, before + 1);
  Pump();
  const int settled = counted.paints;
  counted.MoveWindow(CRect(10, 10, 290, 190));
  EXPECT_EQ(counted.paints, settled) << "nothing was due";
}

TEST_F(SkinListTest, WithoutHeaderImagesTheListStandsUndecorated) {
  // Takes away the header background. Create then answers 0, but the list window itself exists
  // while none of the decorations has a window.
  images[8] = nullptr;
  EXPECT_FALSE(Make(WS_VSCROLL | WS_HSCROLL));
  EXPECT_NE(list.GetSafeHwnd(), HWND());
  for (CWnd* decoration : {static_cast<CWnd*>(&list.GetVerticalBar()), static_cast<CWnd*>(&list.GetHorizontalBar()),
                           static_cast<CWnd*>(&list.GetCorner()), static_cast<CWnd*>(&list.GetLeftLine()),
                           static_cast<CWnd*>(&list.GetBottomLine()), static_cast<CWnd*>(&list.GetRightLine())})
    EXPECT_EQ(decoration->GetSafeHwnd(), HWND());
}

TEST_F(SkinListTest, WheelKeysAndTheBarsScrollTogether) {
  ASSERT_TRUE(Make(WS_VSCROLL | WS_HSCROLL));
  Fill(1000);
  CSkinVScrollBar& bar = list.GetVerticalBar();
  EXPECT_EQ(bar.GetThumb(), 25);

  // Key presses go to the window with the focus, so the list must have it before VK_END and
  // VK_HOME are pressed.
  list.SetFocus();
  CPoint middle(100, 100);
  list.ClientToScreen(&middle);
  // Ten notches of 120 each; a negative amount turns the wheel towards the user and scrolls down.
  dvr::inject::Wheel(middle.x, middle.y, -120 * 10);
  Pump();
  EXPECT_GT(list.GetTopIndex(), 0);
  EXPECT_EQ(bar.GetThumb(), ExpectedThumb(bar, SB_VERT));

  Press(VK_END);
  EXPECT_EQ(list.GetScrollPos(SB_VERT), list.GetScrollLimit(SB_VERT));
  CRect client;
  bar.GetClientRect(&client);
  // This is the travel, Height() - 75, plus the start at 25.
  EXPECT_EQ(bar.GetThumb(), client.Height() - 50) << "the thumb at the end";
  Press(VK_HOME);
  EXPECT_EQ(bar.GetThumb(), 25);

  // The bar scrolls the list: its down arrow a row, its track a page.
  Click(bar, 7, client.Height() - 5);
  EXPECT_EQ(list.GetTopIndex(), 1);
  // The page is read before the click on the track, and the row already scrolled by the arrow is
  // added to it below.
  const int page = list.GetCountPerPage();
  Click(bar, 7, client.Height() / 2);
  EXPECT_EQ(list.GetTopIndex(), 1 + page);
  EXPECT_EQ(bar.GetThumb(), ExpectedThumb(bar, SB_VERT));

  // Dragging the thumb to the end of the track reaches the last page.
  POINT from{7, bar.GetThumb() + 12}, to{7, client.Height() - 20};
  // The thumb is grabbed 12 pixels below its start. At the end of its travel that point lies at
  // Height() - 38, so dragging to Height() - 20 goes 18 pixels too far and the thumb has to stop
  // by itself.
  bar.ClientToScreen(&from);
  bar.ClientToScreen(&to);
  dvr::inject::Drag(from, to, 8);
  Pump();
  // The drag may end one row short of the limit.
  EXPECT_GE(list.GetTopIndex(), list.GetScrollLimit(SB_VERT) - 1);

  CSkinVScrollBar& across = list.GetHorizontalBar();
  CRect acrossClient;
  across.GetClientRect(&acrossClient);
  Click(across, acrossClient.Width() - 5, 7);
  EXPECT_GT(list.GetScrollPos(SB_HORZ), 0);
  EXPECT_EQ(across.GetThumb(), ExpectedThumb(across, SB_HORZ));
}

TEST_F(SkinListTest, AListThatCannotScrollKeepsItsThumbAtTheStart) {
  ASSERT_TRUE(Make(WS_VSCROLL));
  Fill(3);
  // Confirms that three rows fit, since the rest of the test means nothing if the list can scroll.
  ASSERT_EQ(list.GetScrollLimit(SB_VERT), 0);
  CSkinVScrollBar& bar = list.GetVerticalBar();
  EXPECT_EQ(bar.GetThumb(), 25);
  CRect client;
  bar.GetClientRect(&client);
  Click(bar, 7, client.Height() - 5);
  EXPECT_EQ(list.GetTopIndex(), 0);
  EXPECT_EQ(bar.GetThumb(), 25);
  // 37 is the resting thumb's start, 25, plus 12, so the drag does take hold of the thumb.
  POINT from{7, 37}, to{7, client.Height() - 20};
  bar.ClientToScreen(&from);
  bar.ClientToScreen(&to);
  dvr::inject::Drag(from, to, 4);
  Pump();
  EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(SkinListTest, ATitleLongerThanItsColumnEndsInAnEllipsis) {
  ASSERT_TRUE(Make(WS_VSCROLL));
  Fill(3);
  CSkinHeader& header = list.GetSkinHeader();
  CRect item;
  header.GetItemRect(1, &item);
  // The rightmost dark pixels of the title: three dots sit on the
  // baseline, so nothing dark stands above the lowest rows there.
  int right = -1, top = item.bottom, bottom = item.top;
  // Two pixels are left out on every side so that the item's edges are not taken for letters.
  for (int x = item.left + 2; x < item.right - 2; ++x)
    for (int y = item.top + 2; y < item.bottom - 2; ++y)
      if (PixelAt(header, x, y) == RGB(0, 0, 0)) {
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // right stays -1 when no black pixel was found, which would let the loop below pass without
  // having looked at a title.
  ASSERT_GT(right, item.left) << "the title is drawn";
  // Black is allowed only from row bottom - 3 down in the last eleven columns; a letter cut off at
  // the column's edge would reach higher and fail.
  for (int x = right - 10; x <= right; ++x)
    for (int y = top; y < bottom - 3; ++y)
      EXPECT_NE(PixelAt(header, x, y), RGB(0, 0, 0)) << "only dots at the end, at " << x << "," << y;
}

TEST_F(SkinListTest, AScrolledListLooksAsExpected) {
  ASSERT_TRUE(Make(WS_VSCROLL | WS_HSCROLL));
  Fill(1000);
  // Rows count from 0, so this is the one named "Camera 43". LVS_SHOWSELALWAYS in the style keeps
  // its selection visible without the focus.
  list.SetItemState(42, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(45, FALSE);
  list.Scroll(CSize(30, 0));
  Pump();
  list.UpdateWindow();
  // The parent is compared, not the list, because the bars and the corner are the parent's
  // children and stand beside the list.
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(parent.GetSafeHwnd(),
                                                   CORVANE_CONTROLS_TESTDATA "/skin_list_scrolled.png"),
            "");
}

}  // namespace
