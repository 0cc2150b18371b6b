#include "setup/core/window_drag.h"

namespace corvane {
namespace {

bool IsPointerMessage(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONUP || message == WM_NCMOUSEMOVE ||
         message == WM_NCLBUTTONUP;
}

// Places the window's top-left corner at a screen point, in the
// coordinates of its parent when it is a child.
void PlaceAt(HWND hwnd, POINT topLeft) {
  if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(hwnd), &topLeft);
  SetWindowPos(hwnd, HWND(), topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void DragWindowWithCursor(HWND hwnd, POINT grabScreen) {
  RECT start{};
  GetWindowRect(hwnd, &start);
  const POINT offset{grabScreen.x - start.left, grabScreen.y - start.top};
  SetCapture(hwnd);
  MSG msg{};
  for (;;) {
    if (!GetMessage(&msg, HWND(), 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      break;
    }
    if (IsPointerMessage(msg.message)) {
      // The cursor, not the message's point: events may have queued up
      // while the window stood still.
      POINT cursor{};
      GetCursorPos(&cursor);
      PlaceAt(hwnd, POINT{cursor.x - offset.x, cursor.y - offset.y});
      if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      PlaceAt(hwnd, POINT{start.left, start.top});
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (GetCapture() != hwnd) break;
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace corvane
