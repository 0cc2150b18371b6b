/*
 * Stands between the grid and its test parent window, so that tests can choose the parent's
 * answers and read what it was told. ReplyingHost puts its own window procedure before the
 * inherited one, and a map leads from the window handle back to the object. The fixture fills an
 * attached grid and then clears marks and recorded notifications, in that order. Its input helpers
 * inject an event and pump the queue, so the effects can be checked on return.
 */
#include "viewer/grid/lyskor_grid_test_support.h"

#include "platform/base/clock.h"

namespace lyskor::testing {
namespace {

std::map<HWND, ReplyingHost*>& Hosts() {
  static std::map<HWND, ReplyingHost*> hosts;
  return hosts;
}

}  // namespace

ReplyingHost::ReplyingHost(int width, int height) : grid_testing::Host(width, height) {
  // Entered in the map before the procedure is swapped, because Proc looks the host up for each
  // message.
  Hosts()[hwnd()] = this;
  recorder_ = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
}

// Runs before the base destructor, so later messages to this window fall through to DefWindowProc
// instead of reaching a half-destroyed host.
ReplyingHost::~ReplyingHost() { Hosts().erase(hwnd()); }

LRESULT CALLBACK ReplyingHost::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Hosts().find(hwnd);
  if (it == Hosts().end()) return DefWindowProc(hwnd, message, wParam, lParam);
  ReplyingHost* host = it->second;
  // The recorder runs first, so a notification that gets a refusal is still recorded.
  const LRESULT recorded = CallWindowProc(host->recorder_, hwnd, message, wParam, lParam);
  if (message != WM_NOTIFY) return recorded;
  auto reply = host->replies_.find(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code));
  return reply == host->replies_.end() ? recorded : reply->second;
}

std::vector<Heard> ReplyingHost::Take() {
  std::vector<Heard> list;
  for (const auto& h : heard) {
    if (h.code != static_cast<int>(LVN_GETDISPINFO) && h.code != static_cast<int>(LVN_ODCACHEHINT)) {
      list.emplace_back(h.code, h.row, h.col);
    }
  }
  heard.clear();
  return list;
}

ViewerGridTest::ViewerGridTest() {
  grid_testing::AttachForInput(grid, host, font, 360, 160);
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (int col = 0; col < grid.GetColumnCount(); ++col) {
      CString text;
      text.Format("r%dc%d", row, col);
      grid.SetItemText(row, col, text);
    }
  }
  // Marks are cleared after the texts are set, and the queue is pumped before the list is emptied,
  // so nothing from the setup leaks into a test.
  grid.SetModified(FALSE);
  Pump();
  host.heard.clear();
}

void ViewerGridTest::TearDown() {
  grid_testing::Press(VK_ESCAPE);
  Pump();
}

CPoint ViewerGridTest::At(int row, int col, int dx) {
  CRect r;
  EXPECT_TRUE(grid.GetCellRect(row, col, r));
  CPoint p(dx < 0 ? r.CenterPoint().x : r.left + dx, r.CenterPoint().y);
  grid.ClientToScreen(&p);
  return p;
}

void ViewerGridTest::Later() { dvr::clock::Advance(1000); }

void ViewerGridTest::Click(const CPoint& p) {
  Later();
  dvr::inject::Click(p.x, p.y);
  Pump();
}

void ViewerGridTest::WithKeyHeld(BYTE vk, const std::function<void()>& action) {
  dvr::inject::KeyDown(vk);
  Pump();
  action();
  // A fatal assertion inside the action only returns from the action, so the key still comes up.
  dvr::inject::KeyUp(vk);
  Pump();
}

HWND ViewerGridTest::Editor() const {
  HWND editor = ::GetDlgItem(grid.GetSafeHwnd(), IDC_GRID_INPLACE);
  return ::IsWindow(editor) ? editor : HWND();
}

std::string ViewerGridTest::EditorText() const {
  char text[256] = {};
  if (HWND editor = Editor()) ::GetWindowText(editor, text, sizeof text);
  return text;
}

}  // namespace lyskor::testing
