// What the viewer grid's tests share, over the shared grid's test support
// (setup/controls/grid/grid_test_support.h): a host that can refuse what
// the grid asks it, and a viewer grid attached to it for input.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "setup/controls/grid/grid_test_support.h"
#include "viewer/grid/grid_ctrl.h"

namespace lyskor::testing {

using grid_testing::Pump;
using Heard = std::tuple<int, int, int>;  // code, row, column

// A grid_testing::Host that answers chosen notification codes with chosen
// replies (a negative one refuses); everything is still recorded.
class ReplyingHost : public grid_testing::Host {
 public:
  ReplyingHost(int width, int height);
  ~ReplyingHost();
  // The reply to `code` from now on.
  void Reply(int code, LRESULT reply) { replies_[code] = reply; }
  // What was heard since the last call (display requests and cache hints
  // left out), and forgets it.
  std::vector<Heard> Take();

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  WNDPROC recorder_;
  std::map<int, LRESULT> replies_;
};

// A viewer grid of 5 x 5 cells (one fixed row and column) attached to a
// 360 x 160 custom control as grid_testing::AttachForInput attaches it
// (column 0 40 pixels wide, the others 80, rows 22 high), every cell's
// text "r<row>c<col>", focus on (1, 1), nothing heard yet.
class ViewerGridTest : public ::testing::Test {
 protected:
  ViewerGridTest();
  void TearDown() override;

  // A screen point inside a cell, `dx` from its left edge (its middle by
  // default).
  CPoint At(int row, int col, int dx = -1);
  // Presses apart by more than the double-click time.
  static void Later();
  void Click(const CPoint& p);
  void WithKeyHeld(BYTE vk, const std::function<void()>& action);
  // The grid's open in-place editor window, NULL when none.
  HWND Editor() const;
  std::string EditorText() const;

  dvr::testing::VirtualClock clock;
  ReplyingHost host{420, 240};
  CGridCtrl grid{5, 5, 1, 1};
  CFont font;
};

}  // namespace lyskor::testing
