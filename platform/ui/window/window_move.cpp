/*
 * Drags a window by handing the modal pointer loop a handler that repositions it. TrackWindowMove
 * notes where window and pointer started and brackets the loop with the enter and exit messages.
 * Each position is computed from those starting values, so errors do not add up and Escape can
 * restore the origin.
 */
#include "platform/ui/window/window_move.h"

#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/pointer_loop.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

class Move : public PointerLoop {
 public:
  Move(HWND hwnd, POINT start, RECT from) : hwnd_(hwnd), start_(start), from_(from) {}

  bool OnPointer(POINT pointer, bool) override {
    // With the window at 100, the press at 150 and the pointer at 450, left becomes 100 + 450 -
    // 150 = 400.
    Place(from_.left + pointer.x - start_.x, from_.top + pointer.y - start_.y);
    return true;
  }
  void OnEscape() override { Place(from_.left, from_.top); }

 private:
  void Place(int x, int y) { SetWindowPos(hwnd_, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }

  HWND hwnd_;
  POINT start_;
  RECT from_;  // in the parent's client coordinates for a child, else screen
};

}  // namespace

void TrackWindowMove(HWND hwnd, POINT start) {
  RECT from{};
  if (!GetWindowRect(hwnd, &from)) return;
  if ((GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd)) {
    // The rectangle is mapped as two points, its corners, because SetWindowPos takes a child's
    // position in its parent's client coordinates.
    MapWindowPoints(HWND(), GetParent(hwnd), reinterpret_cast<POINT*>(&from), 2);
  }
  Move move(hwnd, start, from);
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  RunPointerLoop(hwnd, move);
  // The loop dispatches messages, and one of them may have destroyed the window.
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace dvr::ui
