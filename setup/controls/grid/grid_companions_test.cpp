// The grid's companions: the URL cell, the drop target and the title tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/opener_test_support.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/grid/grid_test_support.h"
#include "setup/controls/grid/grid_url_cell.h"

namespace {
namespace grid_companions_test_local {

using grid_testing::Host;
using grid_testing::Pump;

// Tests the grid's companions on attached windows with injected mouse input. AttachedGrid supplies
// a host window and a grid with one fixed row and one fixed column, so (1, 1) is the first data
// cell; the host is declared first and therefore outlives the grid. The URL cell tests draw before
// they ask about positions, because the cell learns its place by being painted. The title tip
// tests put a recording window under the tip and pump messages through the tip's
// PreTranslateMessage, so that its forwarding can be observed.
struct AttachedGrid {
  AttachedGrid(int rows = 3, int cols = 3) : grid(rows, cols, 1, 1) {
    EXPECT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 180)));
    grid.SetRowHeight(1, 20);
    grid.SetColumnWidth(1, 60);
  }
  Host host;
  CGridCtrl grid;
};


TEST(GridURLCell, AClickOpensExactlyTheAddressWordUnderItOnce) {
  dvr::testing::RecordingOpener opener;
  AttachedGrid g;
  g.grid.SetColumnWidth(1, 400);
  const char* text = "see http://example.com/a?b=1;rm now";
  ASSERT_TRUE(g.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridURLCell)));
  g.grid.SetItemText(1, 1, text);
  auto* pCell = static_cast<CGridURLCell*>(g.grid.GetCell(1, 1));
  // The link colour comes from drawing, not from SetItemText: default before the paint, highlight
  // after it.
  EXPECT_EQ(pCell->GetTextColor(), CLR_DEFAULT);
  g.grid.Invalidate();
  UpdateWindow(g.grid.GetSafeHwnd());  // the cell learns its place by drawing
  EXPECT_EQ(pCell->GetTextColor(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_FALSE(pCell->Edit(1, 1, CRect(), CPoint(), 8, VK_LBUTTON));

  // Letters are placed by the text's average letter width.
  const double letter = static_cast<double>(pCell->GetTextExtent(text).cx) / std::strlen(text);
  // Aims at the middle of a letter: with letters 6 pixels wide, index 12 gives 6 * 12.5 = 75. The
  // average only approximates a proportional font, so the indexes used lie inside words, not at
  // their ends.
  auto at = [&](int index) { return CPoint(static_cast<int>(letter * (index + 0.5)), 10); };
  pCell->OnClick(at(1));                                             // "see"
  pCell->OnClick(at(static_cast<int>(std::strlen(text)) - 2));       // "now"
  pCell->OnClick(CPoint(pCell->GetTextExtent(text).cx + 20, 10));    // right of the text
  pCell->OnClick(at(12));                                            // inside the address
  // Four clicks, one run: index 12 is the x of example, and the address word reaches to the next
  // space, so ;rm stays part of the single argument instead of being cut off.
  const std::vector<std::vector<std::string>> once = {{"1", "http://example.com/a?b=1;rm"}};
  EXPECT_EQ(opener.Runs(), once);

  CString word;
  CPoint point = at(12);
  EXPECT_TRUE(pCell->OverURL(point, word));
  EXPECT_EQ(word, "http://example.com/a?b=1;rm");
  point = at(1);
  EXPECT_FALSE(pCell->OverURL(point, word));
}

TEST(GridURLCell, TheCursorIsAHandOverTheAddressOnly) {
  AttachedGrid g;
  g.grid.SetColumnWidth(1, 300);
  ASSERT_TRUE(g.grid.SetCellType(1, 1, RUNTIME_CLASS(CGridURLCell)));
  g.grid.SetItemText(1, 1, "www.example.com");
  auto* pCell = static_cast<CGridURLCell*>(g.grid.GetCell(1, 1));
  g.grid.Invalidate();
  UpdateWindow(g.grid.GetSafeHwnd());
  CRect rect;
  g.grid.GetCellRect(1, 1, rect);
  // OnSetCursor gets no point, so the pointer itself must be moved, in screen coordinates, and the
  // messages pumped before the cell is asked.
  auto cursorAt = [&](int x) {
    CPoint point(rect.left + x, rect.top + 5);
    g.grid.ClientToScreen(&point);
    dvr::inject::MoveTo(point.x, point.y);
    Pump();
    EXPECT_TRUE(pCell->OnSetCursor());
    return GetCursor();
  };
  EXPECT_EQ(cursorAt(10), LoadCursor(nullptr, IDC_HAND));
  EXPECT_EQ(cursorAt(290), LoadCursor(nullptr, IDC_ARROW)) << "right of the text";
  // A point left of the cell (the pointer left it before the cell asked)
  // names no letter.
  CString word;
  CPoint left(-40, 5);
  EXPECT_FALSE(pCell->OverURL(left, word));
}

TEST(GridURLCell, KnowsItsAddressPrefixes) {
  // A prefix counts in the middle of a text as well, as in x ftp.y.
  for (const char* text : {"www.x", "mailto:a", "x ftp.y", "news:z", "file:q"}) {
    EXPECT_TRUE(CGridURLCell::HasUrl(text)) << text;
  }
  // Case matters, and http needs its colon.
  for (const char* text : {"", "plain words", "WWW.X", "http//x"}) EXPECT_FALSE(CGridURLCell::HasUrl(text)) << text;
}

TEST(GridDropHandler, ServesOnlyItsGridAndRegistersOnce) {
  AttachedGrid g;
  CGridDropHandler& handler = g.grid.GetDropTarget();
  EXPECT_TRUE(handler.IsRegistered()) << "attaching the grid registers it";
  EXPECT_FALSE(handler.Register(&g.grid));
  // A second handler shows that the limit belongs to the window, not to the handler object.
  CGridDropHandler other;
  EXPECT_FALSE(other.Register(&g.grid)) << "the window has its target";
  EXPECT_FALSE(other.IsRegistered());

  CWnd* pHost = CWnd::FromHandle(g.host.hwnd());
  // The explicit length 2 keeps the closing zero byte that CF_TEXT carries; the pasted text must
  // come out without it.
  dvr::dnd::Formats text{{CF_TEXT, std::string("x\0", 2)}};
  COleDataObject data;
  data.AttachFormats(&text);
  g.grid.EnableDragAndDrop(TRUE);
  CRect rect;
  g.grid.GetCellRect(1, 1, rect);
  EXPECT_EQ(handler.OnDragOver(pHost, &data, MK_LBUTTON, rect.CenterPoint()), DROPEFFECT_NONE);
  EXPECT_EQ(handler.OnDragOver(&g.grid, &data, MK_LBUTTON, rect.CenterPoint()), DROPEFFECT_MOVE);
  // MK_CONTROL asks for a copy, no key for a move; the handler is called directly, without a drag
  // loop.
  EXPECT_EQ(handler.OnDragScroll(&g.grid, MK_CONTROL, CPoint()), DROPEFFECT_COPY);
  EXPECT_EQ(handler.OnDragScroll(&g.grid, 0, CPoint()), DROPEFFECT_MOVE);
  EXPECT_EQ(handler.OnDragScroll(pHost, 0, CPoint()), DROPEFFECT_NONE);
  EXPECT_FALSE(handler.OnDrop(pHost, &data, DROPEFFECT_MOVE, rect.CenterPoint()));
  EXPECT_TRUE(handler.OnDrop(&g.grid, &data, DROPEFFECT_MOVE, rect.CenterPoint()));
  EXPECT_EQ(g.grid.GetItemText(1, 1), "x");

  handler.Revoke();
  EXPECT_FALSE(handler.IsRegistered());
  EXPECT_TRUE(other.Register(&g.grid)) << "free again after the revoke";
}

// A window that records the messages it gets, standing for the grid
// below a title tip.
class CRecorder : public CWnd {
 public:
  std::vector<UINT> messages;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the default handling and in order of arrival; other messages are left out so
    // that exact counts can be checked.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_KEYDOWN) messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Messages pass the tip's PreTranslateMessage first, as in the program's
// message loop.
void PumpThrough(CGridTitleTip& tip) {
  MSG msg;
  // Runs until the queue is empty and does not wait for more. TRUE from the tip means it has used
  // up the message, which must then not be dispatched as well.
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.hwnd == tip.GetSafeHwnd() && tip.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

class GridTitleTip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class style 0 lacks CS_DBLCLKS, so the system makes no double clicks for this window;
    // one that it records was passed on by the tip.
    ASSERT_TRUE(below.CreateEx(0, AfxRegisterWndClass(0), "below", WS_POPUP | WS_VISIBLE, 50, 50, 300, 100, HWND(),
                               nullptr));
    // The tip appears only while the program has the focus, so the tests need it set here.
    below.SetFocus();
    tip.SetParentWnd(&below);
    Pump();
  }
  void TearDown() override {
    tip.DestroyWindow();
    below.DestroyWindow();
    Pump();
  }
  void Show(const char* text) {
    LOGFONT lf = grid_testing::TestFont();
    tip.Show(cell, text, 2, nullptr, &lf);
  }
  void ClickOnTip() {
    CRect rect;
    tip.GetWindowRect(rect);
    dvr::inject::Click(rect.left + 5, rect.top + 5);
    PumpThrough(tip);
  }

  dvr::testing::VirtualClock clock;  // both clicks come at one moment
  CRecorder below;
  CGridTitleTip tip;
  CRect cell{10, 10, 70, 30};
};

TEST_F(GridTitleTip, AppearsOnlyForClippedTextAndNotTwice) {
  Show("ab");
  EXPECT_FALSE(tip.IsWindowVisible()) << "the text fits";
  Show("a text much too wide for a sixty pixel cell");
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect rect;
  tip.GetWindowRect(rect);
  EXPECT_GT(rect.Width(), cell.Width());
  EXPECT_EQ(rect.Height(), cell.Height());
  LOGFONT lf = grid_testing::TestFont();
  // This wide cell and short text would need no tip, so a changed rectangle would show that the
  // call was not ignored.
  tip.Show(CRect(0, 0, 300, 20), "x", 2, nullptr, &lf);
  CRect same;
  tip.GetWindowRect(same);
  EXPECT_EQ(same, rect) << "a tip already shown stays as it is";
  EXPECT_EQ(GetCapture(), tip.GetSafeHwnd());
  EXPECT_NE(GetActiveWindow(), tip.GetSafeHwnd()) << "shown without activation";
  tip.Hide();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_NE(GetCapture(), tip.GetSafeHwnd());
  SetFocus(HWND());
  Show("a text much too wide for a sixty pixel cell");
  EXPECT_FALSE(tip.IsWindowVisible()) << "no tips while the program has no focus";
}

// The hover area is worked out where the tip stands after it moved to its
// cell, so the mouse over that cell keeps it, wherever it stood before.
TEST_F(GridTitleTip, StaysWhileTheMouseIsOverItsCellAndHidesWhenItLeaves) {
  const char* wide = "a text much too wide for a sixty pixel cell";
  // The second cell lies 100 pixels right and 40 down, so its pass starts with the tip's old place
  // elsewhere.
  for (const CRect& at : {CRect(10, 10, 70, 30), CRect(110, 50, 170, 70)}) {
    cell = at;
    Show(wide);
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect rect;
    tip.GetWindowRect(rect);
    dvr::inject::MoveTo(rect.left + 5, rect.top + 5);
    PumpThrough(tip);
    EXPECT_TRUE(tip.IsWindowVisible()) << "the mouse over the tip's own cell";
    dvr::inject::MoveTo(rect.left + 5, rect.bottom + 15);
    PumpThrough(tip);
    EXPECT_FALSE(tip.IsWindowVisible()) << "the mouse left the cell";
  }
}

TEST_F(GridTitleTip, PassesClicksAndKeysToTheWindowBelow) {
  const char* wide = "a text much too wide for a sixty pixel cell";
  Show(wide);
  ClickOnTip();
  EXPECT_FALSE(tip.IsWindowVisible());
  Show(wide);  // the grid shows it again as the mouse rests
  ClickOnTip();
  ASSERT_EQ(below.messages.size(), 2u);
  EXPECT_EQ(below.messages[0], static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(below.messages[1], static_cast<UINT>(WM_LBUTTONDBLCLK)) << "a quick second click";

  Show(wide);
  MSG key{tip.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  EXPECT_TRUE(tip.PreTranslateMessage(&key));
  EXPECT_FALSE(tip.IsWindowVisible());
  // Lets a forwarded key that was posted reach the window before the check.
  Pump();
  EXPECT_EQ(below.messages.back(), static_cast<UINT>(WM_KEYDOWN));
}

}  // namespace grid_companions_test_local
}  // namespace
