/*
 * Runs a mouse drag as a modal loop: TrackWindowMove notes the starting rectangle and takes the
 * capture, then calls Step until it returns false. Each position is worked out from the starting
 * rectangle and the whole distance moved, so skipped mouse messages cause no drift. Holding the
 * capture is what keeps the loop alive.
 */
#include "platform/ui/window_move.h"

#include "platform/display/input.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/pump.h"
#include "platform/ui/window_rect.h"
#include "platform/ui/window_tree.h"

namespace dvr::ui {
namespace {

struct Move {
  HWND hwnd;
  POINT start;
  RECT from;  // in the parent's client coordinates for a child, else screen
};

void Place(const Move& m, int x, int y) {
  SetWindowPos(m.hwnd, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Follow(const Move& m, POINT pointer) {
  // With the window at 100, a start at 40 and the pointer at 55, the left edge becomes 100 + 55 -
  // 40 = 115.
  Place(m, m.from.left + pointer.x - m.start.x, m.from.top + pointer.y - m.start.y);
}

bool IsMouse(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The top bit of the returned SHORT means "down", which makes it negative.
bool ButtonHeld() { return GetAsyncKeyState(VK_LBUTTON) < 0; }

// One step of the loop; false when the move is over.
bool Step(const Move& m) {
  if (!IsWindow(m.hwnd) || GetCapture() != m.hwnd) return false;
  MSG msg;
  if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (!ButtonHeld()) {
      POINT pointer{};
      GetCursorPos(&pointer);
      Follow(m, pointer);
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    return true;
  }
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  if (IsMouse(msg.message)) {
    Follow(m, msg.pt);
    return msg.message != WM_LBUTTONUP && msg.message != WM_NCLBUTTONUP;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
    Place(m, m.from.left, m.from.top);
    return false;
  }
  if (!IsKey(msg.message)) DispatchMessage(&msg);
  return true;
}

}  // namespace

void TrackWindowMove(HWND hwnd, POINT start) {
  Move m{hwnd, start, {}};
  if (!GetWindowRect(hwnd, &m.from)) return;
  if ((GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd)) {
    // Treats the rectangle as two points, its top-left and bottom-right corners.
    MapWindowPoints(HWND(), GetParent(hwnd), reinterpret_cast<POINT*>(&m.from), 2);
  }
  SetCapture(hwnd);
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  while (Step(m)) {
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  // A handler dispatched by the loop may have destroyed the window.
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace dvr::ui
